#pragma once
// The built-in list of camera models, keyed by the family and model bytes of
// the camera's version reply. It tells the model's name, its series name (the
// settings pages switch some value lists on the series word) and whether the
// model offers colour adjustment and tally.
#include <cstddef>

struct CameraModel
{
    unsigned char family;
    unsigned char model;
    const char* name;
    const char* seriesName; // empty for most models
    bool colorAdjustable;
    bool tallyCapable;
};

namespace CameraModelTable
{
// The word every series name carries and the pages test for.
constexpr const char* SERIES_WORD = "ZQK";
constexpr const char* NO_MODEL = "NO MODEL";

// The row of the two bytes; a byte pair the table does not hold yields
// NO_MODEL, an empty series name and the fallback flags of its family.
CameraModel Lookup(unsigned char family, unsigned char model);

// Every row, grouped by family.
const CameraModel* Rows();
std::size_t RowCount();
} // namespace CameraModelTable
