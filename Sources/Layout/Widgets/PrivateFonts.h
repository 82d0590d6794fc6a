#pragma once
// The Montserrat faces the windows use, loaded from Fonts/ at start-up.
#include <wx/arrstr.h>

// Adds every font file; returns the paths that could not be added.
// Looked up in the working directory first, then beside the program, then in
// the source tree, so both an installed program and the build tree find them.
wxArrayString AddPrivateFonts();
