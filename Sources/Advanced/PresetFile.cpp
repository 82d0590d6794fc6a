/*
 * Saves a camera record as text, one padded key and one decimal number to a line, and reads such a
 * text back. One table drives both directions, and its order is the order of the file: the reader
 * goes by position and does not compare the keys it finds with the table's. A save writes a
 * temporary file beside the target and renames it over the target once the text is complete. A
 * read checks each value before storing it and stops at the first problem, so the values before
 * that one are already in the record.
 */
#include "Advanced/PresetFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/log.h>

#include "Advanced/SettingValues.h"
#include "Camera/CameraInfo.h"
#include "Common/Log.h"
#include "Common/RegularFile.h"

namespace
{
using IntField = int CameraInfo::*;
using BoolField = bool CameraInfo::*;

struct PresetLine
{
    // Written out as it stands: the blanks at its end part it from the value. It must have no
    // blank between its own characters, or the reader would take the second piece for the value.
    const char* key;
    IntField intField;   // exactly one of the two is set
    BoolField boolField;
    bool (*valid)(int); // what the record's field can hold
};

constexpr PresetLine Int(const char* key, IntField field, bool (*valid)(int))
{
    return {key, field, nullptr, valid};
}

constexpr PresetLine Bool(const char* key, BoolField field)
{
    return {key, nullptr, field, IsSwitch};
}

// Moving, adding or removing an entry changes the file format, as existing files would then load
// values into the wrong fields without any complaint about the keys. An entry too few still
// compiles and leaves a last line of null pointers.
const PresetLine kLines[PRESET_LINE_COUNT] = {
    Int("PAN_POS            ", &CameraInfo::m_panPos, IsFourNibbles),
    Int("TILT_POS           ", &CameraInfo::m_tiltPos, IsFourNibbles),
    Int("ZOOM_POS           ", &CameraInfo::m_zoomPos, IsLensPosition),
    Int("FOCUS_POS          ", &CameraInfo::m_focusPos, IsLensPosition),
    Int("FOCUS_MODE         ", &CameraInfo::m_focusMode, IsReplyByte),
    Int("NEAR_LIMIT         ", &CameraInfo::m_nearLimit, IsReplyByte),
    Bool("D-ZOOM             ", &CameraInfo::m_digitalZoom),
    Int("ZOOM_SPEED         ", &CameraInfo::m_zoomSpeed, IsZoomSpeed),
    Int("WHITE_BALANCE_MODE ", &CameraInfo::m_wbMode, IsReplyByte),
    Int("   RED_GAIN        ", &CameraInfo::m_redGain, IsReplyByte),
    Int("   BLUE_GAIN       ", &CameraInfo::m_blueGain, IsReplyByte),
    Int("EXPOSURE_MODE      ", &CameraInfo::m_aeMode, IsReplyByte),
    Int("   GAIN_LIMIT      ", &CameraInfo::m_gainLimit, IsReplyByte),
    Int("   EXP.COMP.       ", &CameraInfo::m_expComp, IsExposureCompensation),
    Int("   SHUTTER         ", &CameraInfo::m_shutter, IsReplyByte),
    Int("   IRIS            ", &CameraInfo::m_iris, IsReplyByte),
    Int("   GAIN            ", &CameraInfo::m_gain, IsReplyByte),
    Int("   BRIGHT          ", &CameraInfo::m_bright, IsReplyByte),
    Bool("SLOW_SHUTTER       ", &CameraInfo::m_slowShutter),
    Bool("BLC                ", &CameraInfo::m_blc),
    Bool("WDR                ", &CameraInfo::m_wdr),
    Bool("HR_MODE            ", &CameraInfo::m_hrMode),
    Int("IMAGE_STABILIZER   ", &CameraInfo::m_imageStabilizer, IsReplyByte),
    Int("DAY/NIGHT          ", &CameraInfo::m_dayNight, IsReplyByte),
    Bool("DAY/NIGHT_AUTO     ", &CameraInfo::m_dayNightAuto),
    Int("   THRESHOLD       ", &CameraInfo::m_icrThreshold, IsReplyByte),
    Bool("IMAGE_FLIP         ", &CameraInfo::m_imageFlip),
    Int("DEFOG              ", &CameraInfo::m_defog, IsReplyByte),
    Int("PICTURE_EFFECT     ", &CameraInfo::m_pictureEffect, IsReplyByte),
    Bool("HIGH_SENSITIVITY   ", &CameraInfo::m_highSensitivity),
    Int("NR                 ", &CameraInfo::m_nr, IsReplyByte),
    Int("GAMMA_MODE         ", &CameraInfo::m_gammaMode, IsReplyByte),
    Int("APERTURE           ", &CameraInfo::m_aperture, IsReplyByte),
    Bool("FREEZE_IN_PRESET   ", &CameraInfo::m_freezeInPreset),
    Int("PRESET_SPEED       ", &CameraInfo::m_presetSpeed, IsPresetSpeed),
};

std::string PresetText(const CameraInfo& record)
{
    std::string text;
    for (const PresetLine& line : kLines)
    {
        // Switches are written as 1 or 0. Nothing is checked against valid here; that happens on
        // reading.
        const int value = line.intField != nullptr ? record.*line.intField : (record.*line.boolField ? 1 : 0);
        text += line.key;
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

// Writes all of the text and makes sure it is on the disk; false otherwise.
bool WriteWhole(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        // A write may take only part of the text, so each round goes on from what is done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal came before anything was written; that is no failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    // This has to come before the caller's rename, so that the target's name never passes to text
    // that is still on its way to the disk.
    return ::fsync(fd) == 0;
}

std::string NarrowPath(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    // A std::string cannot be built from a null pointer, so a name without a converted form
    // becomes an empty path.
    return name.data() != nullptr ? std::string(name.data(), name.length()) : std::string();
}

// The file a save of path lands in: path itself, or the one its links lead
// to. Empty, with errno set, when the links cannot be followed.
std::string SaveTarget(std::string path)
{
    // Links are followed by hand because a rename onto a link would replace the link and leave the
    // file behind it as it was. The limit ends a circle of links, which is reported as ELOOP.
    for (int hop = 0; hop < 40; ++hop)
    {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n < 0)
            // No link, or nothing there yet.
            return errno == EINVAL || errno == ENOENT ? path : std::string();
        // readlink cuts a long target short without saying so, so a full buffer counts as too
        // long. It adds no terminating zero either, hence the explicit length below.
        if (size_t(n) == sizeof link)
        {
            errno = ENAMETOOLONG;
            return std::string();
        }
        const std::string to(link, size_t(n));
        const size_t slash = path.rfind('/');
        // A relative link counts from the folder it lies in: /a/b pointing to c/d leads to /a/c/d.
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    errno = ELOOP;
    return std::string();
}

// Words as the stream reader of the C library sees them: runs of
// non-blank characters, with the line feeds passed on the way counted.
class WordReader
{
public:
    explicit WordReader(std::FILE* file)
        : m_file(file)
    {
    }

    // Skips blanks (a carriage return is one); false at the end of the file.
    bool NextWord()
    {
        // An int, since a char could not tell EOF from a byte of 0xFF.
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
        {
            if (c == '\n')
                ++m_line;
            else if (!IsBlank(c))
            {
                // Put back so that ReadWord starts with the word's first character.
                std::ungetc(c, m_file);
                return true;
            }
        }
        return false;
    }

    // The word at the reading point; false as soon as it grows longer than
    // maxLength (reading stops there: a file of no blanks may be endless).
    bool ReadWord(std::string& word, size_t maxLength)
    {
        word.clear();
        int c;
        while ((c = std::fgetc(m_file)) != EOF && !IsBlank(c) && c != '\n')
        {
            // A word of exactly maxLength passes. On failure the character just read is lost, so
            // the reader is not to be used for further words.
            if (word.size() == maxLength)
                return false;
            word += static_cast<char>(c);
        }
        // The blank or line feed after the word stays unread. NextWord counts the line feed later,
        // so Line() still names the word's own line until then.
        if (c != EOF)
            std::ungetc(c, m_file);
        return true;
    }

    int Line() const { return m_line; }

private:
    static bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    std::FILE* m_file;
    int m_line = 1;
};

// A decimal number of 32 bits: an optional sign and digits, nothing else.
PresetProblem ParseNumber(const std::string& word, int& value)
{
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        i = 1;
    // An empty word or a sign alone.
    if (i == word.size())
        return PresetProblem::NotANumber;
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is too
    // large.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < word.size(); ++i)
    {
        if (word[i] < '0' || word[i] > '9')
            return PresetProblem::NotANumber;
        // Once over the limit the sum stands still, so no number of digits can overflow it. The
        // digits are still checked: 99999999999x is not a number rather than too large.
        if (!tooLarge)
        {
            magnitude = magnitude * 10 + (word[i] - '0');
            tooLarge = magnitude > limit;
        }
    }
    if (tooLarge)
        return PresetProblem::NumberTooLarge;
    // Negated while still 64 bits wide, as 2147483648 does not fit an int. After a problem value
    // is left untouched.
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return PresetProblem::None;
}

wxString TextOf(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 gives an empty text for bytes that are not valid UTF-8; those are then shown one
    // character per byte.
    return text.empty() ? wxString::From8BitData(bytes.data(), bytes.size()) : text;
}

PresetReadResult Problem(PresetProblem problem, int line, int entry)
{
    PresetReadResult result;
    result.problem = problem;
    result.line = line;
    result.entry = entry;
    return result;
}
} // namespace

const char* PresetKey(int entry)
{
    // Entries count from 1, so the 0 of a file that could not be opened gives an empty key.
    return entry >= 1 && entry <= PRESET_LINE_COUNT ? kLines[entry - 1].key : "";
}

wxString PresetReadResult::Describe() const
{
    wxString what;
    switch (problem)
    {
    case PresetProblem::None: return wxString();
    case PresetProblem::CannotOpen:
        // A type is set when the file was refused for what it is, with no system error to show.
        if (fileType != 0)
            return wxString("Is ") + FileTypeName(fileType);
        return wxSysErrorMsgStr(static_cast<unsigned long>(systemError));
    case PresetProblem::FileEnds: what = "the file ends before this value"; break;
    case PresetProblem::KeyTooLong: what = "the name is too long"; break;
    case PresetProblem::NotANumber: what = "the value is not a number"; break;
    case PresetProblem::NumberTooLarge: what = "the number is too large"; break;
    case PresetProblem::OutOfRange: what = "the value is out of range"; break;
    }
    // The two trims take off the key's padding at its end and its indent at its start.
    return wxString::Format("line %d (%s): %s", line, wxString(PresetKey(entry)).Trim().Trim(false), what);
}

bool WritePresetFile(const CameraInfo& record, const wxString& path, int* systemError)
{
    // Gives the caller an error other than 0 for each failure, EIO where errno says nothing.
    // systemError may be null, and it is not touched on success.
    const auto fail = [systemError](int error) {
        if (systemError)
            *systemError = error != 0 ? error : EIO;
        return false;
    };
    errno = 0;
    const std::string target = SaveTarget(NarrowPath(path));
    if (target.empty())
        return fail(errno);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // The rename below needs only the folder: it would replace a file its
    // owner keeps read-only, or one that belongs to someone else.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);
    // The new file is private until it has the old one's permission bits (a
    // set-id bit dropped, as a write drops it).
    const bool keepMode = exists && S_ISREG(old.st_mode);
    const std::string text = PresetText(record);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // It lies in the target's folder because a rename cannot cross file systems. For a target
        // a.txt and process 12 the first name is a.txt.12-0.tmp.
        const std::string temporary =
            target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        // Never one that exists: the name could be anyone's file.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : 0666);
        // Only a name already taken leads to another attempt; other errors end the save.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(errno);
        errno = 0;
        // The bits are set on the open descriptor, before any text is in the file, and the umask
        // does not reduce them as it does those given to open.
        bool written = (!keepMode || ::fchmod(fd, old.st_mode & 0777) == 0) && WriteWhole(fd, text);
        // Kept now, because close and unlink may change errno.
        int error = errno;
        // Some file systems report a failed write only on close. An earlier error takes precedence
        // over this one.
        if (::close(fd) != 0 && written)
        {
            written = false;
            error = errno;
        }
        // The rename swaps the files in one step: whoever opens the target finds the old text or
        // the new one, never a part.
        if (written && ::rename(temporary.c_str(), target.c_str()) == 0)
            return true;
        if (written)
            error = errno;
        ::unlink(temporary.c_str());
        return fail(error);
    }
    // All hundred names were taken.
    return fail(EEXIST);
}

PresetReadResult ReadPresetFile(const wxString& path, CameraInfo& record)
{
    // Keeps wx's own error messages quiet; the caller learns of a problem from the result.
    wxLogNull quiet;
    RegularFile opened(NarrowPath(path));
    std::FILE* stream = opened.IsOpen() ? ::fdopen(opened.Fd(), "rb") : nullptr;
    if (stream == nullptr)
    {
        PresetReadResult result = Problem(PresetProblem::CannotOpen, 0, 0);
        // With the file open it was fdopen that failed, so the reason is in errno.
        result.systemError = opened.IsOpen() ? errno : opened.Error();
        if (result.systemError == 0)
            result.fileType = opened.Type();
        return result;
    }
    // The descriptor now belongs to the stream, which the wxFFile closes on every way out; a
    // second owner would close it twice.
    opened.Release();
    wxFFile file(stream);

    WordReader reader(file.fp());
    std::string key;
    std::string number;
    for (int entry = 1; entry <= PRESET_LINE_COUNT; ++entry)
    {
        const PresetLine& line = kLines[entry - 1];
        if (!reader.NextWord())
            return Problem(PresetProblem::FileEnds, reader.Line(), entry);
        // Noted before the search for the value, which may pass line feeds: a missing value is
        // reported at its key's line.
        const int keyLine = reader.Line();
        // The key is only measured and logged, so a file with other names in the same order loads
        // too.
        if (!reader.ReadWord(key, PRESET_MAX_KEY))
            return Problem(PresetProblem::KeyTooLong, keyLine, entry);
        if (!reader.NextWord())
            return Problem(PresetProblem::FileEnds, keyLine, entry);
        const int valueLine = reader.Line();
        int value = 0;
        // A word too long for the limit is reported as no number, whatever its characters.
        if (!reader.ReadWord(number, PRESET_MAX_KEY))
            return Problem(PresetProblem::NotANumber, valueLine, entry);
        const PresetProblem parsed = ParseNumber(number, value);
        if (parsed != PresetProblem::None)
            return Problem(parsed, valueLine, entry);
        if (!line.valid(value))
            return Problem(PresetProblem::OutOfRange, valueLine, entry);
        if (line.intField != nullptr)
        {
            record.*line.intField = value;
            // Logged in hexadecimal, 255 as FF and -1 as FFFFFFFF. Switches are not logged.
            PostLogMessage(wxString::Format("%s: %X", TextOf(key), static_cast<unsigned>(value)));
        }
        else
            record.*line.boolField = value != 0;
    }
    // Whatever follows the last value is not looked at.
    return PresetReadResult();
}
