#pragma once
// Starts the toolkit for a GUI test executable, runs every test and shuts it
// down, on an Xvfb of the process's own. A failed wx assertion fails the
// running test instead of opening a dialog.
class wxAppConsole;

// createApp makes the application object; callOnInit false leaves OnInit to
// the tests (for tests of the program's own application object).
int RunGuiTests(int argc, char** argv, wxAppConsole* (*createApp)(), bool callOnInit);
