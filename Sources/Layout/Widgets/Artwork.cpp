/*
 * Looks images up by exact name in the embedded table and decodes them from memory.
 */
#include "Layout/Widgets/Artwork.h"

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

#include "veldran_widgets_embedded.h"

namespace artwork {

wxBitmap Load(const wxString& name)
{
    // Kept in a variable because the comparisons in the loop use its buffer.
    const wxScopedCharBuffer wanted = name.utf8_str();
    for (std::size_t i = 0; i < ArtworkCount; ++i)
    {
        const ArtworkEntry& entry = ArtworkTable[i];
        if (std::strcmp(entry.name, wanted.data()) != 0)
            continue;
        // Start-up registers every handler; a window built before that still gets its images.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Silences wxWidgets' own messages during decoding, so bad data shows up just as an empty
        // bitmap.
        wxLogNull quiet;
        wxMemoryInputStream stream(entry.data, entry.size);
        const wxImage image(stream, wxBITMAP_TYPE_PNG);
        return image.IsOk() ? wxBitmap(image) : wxBitmap();
    }
    return wxBitmap();
}

std::size_t Count()
{
    return ArtworkCount;
}

wxString NameAt(std::size_t index)
{
    // An index past the end gives an empty string instead of reading beyond the table.
    return index < ArtworkCount ? wxString::FromUTF8(ArtworkTable[index].name) : wxString();
}

} // namespace artwork
