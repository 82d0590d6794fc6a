#pragma once
// The preset text file: one camera's picture and position settings as 35
// lines in a fixed order, each a 19-character key, the value in "%d" form and
// a line feed. The key names the line for a reader of the file; the program
// goes by position alone, so files with translated or other keys whose
// values stand in order read the same.
#include <wx/string.h>

class CameraInfo;

constexpr int PRESET_LINE_COUNT = 35;
constexpr int PRESET_KEY_LENGTH = 19;

enum class PresetProblem
{
    None,
    CannotOpen,     // also a file that cannot be read (a folder)
    FileEnds,       // fewer than 35 values
    KeyTooLong,     // a key of more than PRESET_MAX_KEY characters
    NotANumber,
    NumberTooLarge, // beyond 32 bits
    OutOfRange,     // a number the setting cannot take
};

// Longest key a reader accepts; longer ones make the file malformed.
constexpr int PRESET_MAX_KEY = 127;

struct PresetReadResult
{
    PresetProblem problem = PresetProblem::None;
    int line = 0;  // the file's line (from 1) where the problem lies, 0 when none
    int entry = 0; // which of the 35 values (from 1) could not be read, 0 when none
    int systemError = 0; // why the file could not be opened or read (errno)

    bool Ok() const { return problem == PresetProblem::None; }
    // For the operator, e.g. "line 14 (EXP.COMP.): the value is out of range",
    // or for a file that cannot be opened the system's reason.
    wxString Describe() const;
};

// The key of value n (1..35), as written: 19 characters, blank-filled.
const char* PresetKey(int entry);

// Writes the record's 35 values to a new file beside path and puts it in
// path's place only when all of it reached the disk. A path the user may not
// write is left alone. False on any failure, with the system's reason (an
// errno, never 0) in *systemError when it is given; path, if it existed, is
// then as it was, and no new file is left behind.
bool WritePresetFile(const CameraInfo& record, const wxString& path, int* systemError = nullptr);

// Reads the values in order into the record's fields. Values before a
// problem are stored; the line with the problem and all after it leave the
// record's fields as they were. The result says whether all 35 values were
// read and are values a record can hold (Advanced/SettingValues.h: every
// file the writer made reads back as written), and where the first problem
// lies. Each stored number value is logged as "KEY: HEX".
PresetReadResult ReadPresetFile(const wxString& path, CameraInfo& record);
