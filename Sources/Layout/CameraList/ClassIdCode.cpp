/*
 * Turns a menu choice into a serial camera's two-digit code and tells whether a code is still
 * unused on its port. CodesForItem replaces one digit and keeps the other; CheckAddressCode looks
 * for the joined port, colon and code among the names.
 */
#include "Layout/CameraList/ClassIdCode.h"

#include <algorithm>

bool IsClassItem(int itemId)
{
    return itemId >= kClassItemFirst && itemId <= kClassItemLast && itemId != kClassItemSkipped;
}

bool IsIdItem(int itemId)
{
    return itemId >= kIdItemFirst && itemId <= kIdItemLast;
}

wxString ClassIdItemLabel(int itemId)
{
    return wxString::Format("%X", IsIdItem(itemId) ? itemId - (kIdItemFirst - 1) : itemId);
}

ClassIdCodes CodesForItem(const wxString& columnCode, int itemId)
{
    wxString cls = "0";
    wxString id = "0";
    if (columnCode.length() == 2)
    {
        cls = columnCode.Left(1);
        id = columnCode.Mid(1, 1);
    }
    if (IsClassItem(itemId))
    {
        const wxString digit = wxString::Format("%X", itemId).Right(1);
        return {digit + id, digit + id};
    }
    // Whatever is not a CLASS item is treated as an ID item, so the caller must pass a valid id.
    const int label = itemId - (kIdItemFirst - 1);
    // Item 28 has label 8 and address digit 9. Item 34 (E) gives F, and the cap keeps item 35 (F)
    // at F too, so both share one address.
    const int addressDigit = label < 8 ? label : std::min(label + 1, 15);
    return {cls + wxString::Format("%X", label), cls + wxString::Format("%X", addressDigit)};
}

wxString PortPrefix(const wxString& text)
{
    const int colon = text.Find(':');
    return colon > 0 ? text.Left(colon) : wxString();
}

ClassIdCheck CheckAddressCode(const std::vector<wxString>& names, size_t row,
                              const wxString& addressCode)
{
    if (row >= names.size() || !names[row].Contains("COM"))
        return ClassIdCheck::InvalidName;
    const wxString port = PortPrefix(names[row]);
    for (const wxString& name : names)
    {
        // Whole prefixes are compared, so COM1 does not match COM10.
        if (!name.Contains("COM") || PortPrefix(name) != port)
            continue;
        if (port + ":" + addressCode == name)
            return ClassIdCheck::Taken;
    }
    return ClassIdCheck::Free;
}
