#pragma once
// Which settings of two records differ, in the rows of a column's settings
// editor: each row by its label's id relative to the editor's id base.
// Positions, preset speed and colours are not compared.
#include <vector>

class CameraInfo;

constexpr int COMPARED_ROW_COUNT = 29;

// Every compared row's label id, in the editor's order.
const int (&ComparedRows())[COMPARED_ROW_COUNT];

// The label ids of the rows whose values differ, in the editor's order. The
// DAY/NIGHT row differs when the day/night value or its automatic flag does.
std::vector<int> DifferingRows(const CameraInfo& a, const CameraInfo& b);
