#pragma once
// The CLASS/ID code of a serial camera: the two hexadecimal digits after the
// colon of its ADDRESS, which are the VISCA address byte on its line.
#include <wx/string.h>

#include <vector>

// Context-menu item ids: CLASS 1 to 14 without 7, ID 21 to 35.
constexpr int kClassItemFirst = 1;
constexpr int kClassItemLast = 14;
constexpr int kClassItemSkipped = 7;
constexpr int kIdItemFirst = 21;
constexpr int kIdItemLast = 35;

bool IsClassItem(int itemId);
bool IsIdItem(int itemId);
// The item's label: the CLASS digit, or the ID digit (item id minus 20).
wxString ClassIdItemLabel(int itemId);

struct ClassIdCodes
{
    wxString column;  // shown in the CLASS/ID column
    wxString address; // put after the colon of the ADDRESS
};

// The codes a CLASS or ID item makes from the row's present column code (class
// and id "0" unless it is exactly two characters). The ID labels 8 to E put
// their own digit into the column and the next one into the address, so the
// address never gets the ID digit 8.
ClassIdCodes CodesForItem(const wxString& columnCode, int itemId);

// The text before the first ":" (empty when there is none or it comes first).
wxString PortPrefix(const wxString& text);

enum class ClassIdCheck
{
    Free,        // no camera on that port has the code
    Taken,       // a camera on the same port already has it (the row itself included)
    InvalidName, // the row itself is not a serial camera
};

// Whether the address code can be given to row `row` of `names` (the NAME
// column). Only rows on the same COM port can clash; other rows, network
// cameras among them, are skipped.
ClassIdCheck CheckAddressCode(const std::vector<wxString>& names, size_t row,
                              const wxString& addressCode);
