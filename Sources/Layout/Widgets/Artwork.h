#pragma once
// The PNG images compiled into the program, by file name ("toolbar-rescan-hover.png").
// Bar buttons have "-normal", "-hover" and "-pressed" images; the other names are
// "titlebar-logo.png", "keypad-<up|down|left|right|enter|back>.png" and
// "chevron-<down|up>.png".
#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstddef>

namespace artwork {

// Decodes the named image each time it is asked for (the program keeps no cache).
// An unknown name or data that does not decode gives an empty bitmap, silently.
wxBitmap Load(const wxString& name);

std::size_t Count();
// The name of image index, 0 <= index < Count().
wxString NameAt(std::size_t index);

} // namespace artwork
