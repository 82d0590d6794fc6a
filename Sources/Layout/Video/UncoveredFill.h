#pragma once
// A container's paint that leaves its children's areas alone: on GTK a
// child's repaint also reaches its parents with the child's area to paint,
// and filling that again in every parent, once per child repaint, is what
// made live video stutter in the main window.
class wxDC;
class wxWindow;

// Fills what the update region holds outside the window's shown children with
// the window's background colour; nothing when the children cover it all.
void FillUncovered(wxWindow& window, wxDC& dc);
