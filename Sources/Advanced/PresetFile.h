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
    CannotOpen,     // also what is no regular file (a folder, a named pipe, a device)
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
    unsigned fileType = 0; // what stands there when it is no regular file (S_IFIFO...), else 0

    bool Ok() const { return problem == PresetProblem::None; }
    // For the operator, e.g. "line 14 (EXP.COMP.): the value is out of range";
    // for a file that cannot be opened the system's reason, or what stands
    // there instead of a file ("Is a named pipe").
    wxString Describe() const;
};

// The key of value n (1..35), as written: 19 characters, blank-filled.
const char* PresetKey(int entry);

// Writes the record's 35 values to a new file beside the file path names
// and puts it in that file's place only when all of it reached the disk.
// Links in the path's place are followed and stay as they are: the file
// they lead to is written (and made when missing). An existing file keeps
// its permission bits; one the user may not write is left alone. False on
// any failure, with the system's reason (an errno, never 0) in *systemError
// when it is given; the file, if it existed, is then as it was, and no new
// file is left behind.
bool WritePresetFile(const CameraInfo& record, const wxString& path, int* systemError = nullptr);

// Reads the values in order into the record's fields. Only a regular file is
// opened, and the open never waits (a named pipe is refused). Values before a
// problem are stored; the line with the problem and all after it leave the
// record's fields as they were. The result says whether all 35 values were
// read and are values a record can hold (Advanced/SettingValues.h: every
// file the writer made reads back as written), and where the first problem
// lies. Each stored number value is logged as "KEY: HEX".
PresetReadResult ReadPresetFile(const wxString& path, CameraInfo& record);
