#include "Advanced/PresetFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "Advanced/SettingValues.h"
#include "Camera/CameraInfo.h"
#include "Common/Log.h"

namespace
{
using IntField = int CameraInfo::*;
using BoolField = bool CameraInfo::*;

struct PresetLine
{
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
        const int value = line.intField != nullptr ? record.*line.intField : (record.*line.boolField ? 1 : 0);
        text += line.key;
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

// Writes all of the text and makes sure it is on the disk; false otherwise.
bool WriteWhole(wxFile& file, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const size_t n = file.Write(text.data() + done, text.size() - done);
        if (n == 0)
            return false;
        done += n;
    }
    return file.Flush() && file.Close();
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
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
        {
            if (c == '\n')
                ++m_line;
            else if (!IsBlank(c))
            {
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
            if (word.size() == maxLength)
                return false;
            word += static_cast<char>(c);
        }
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
    if (i == word.size())
        return PresetProblem::NotANumber;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < word.size(); ++i)
    {
        if (word[i] < '0' || word[i] > '9')
            return PresetProblem::NotANumber;
        if (!tooLarge)
        {
            magnitude = magnitude * 10 + (word[i] - '0');
            tooLarge = magnitude > limit;
        }
    }
    if (tooLarge)
        return PresetProblem::NumberTooLarge;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return PresetProblem::None;
}

wxString TextOf(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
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
    return entry >= 1 && entry <= PRESET_LINE_COUNT ? kLines[entry - 1].key : "";
}

wxString PresetReadResult::Describe() const
{
    wxString what;
    switch (problem)
    {
    case PresetProblem::None: return wxString();
    case PresetProblem::CannotOpen: return wxSysErrorMsgStr(static_cast<unsigned long>(systemError));
    case PresetProblem::FileEnds: what = "the file ends before this value"; break;
    case PresetProblem::KeyTooLong: what = "the name is too long"; break;
    case PresetProblem::NotANumber: what = "the value is not a number"; break;
    case PresetProblem::NumberTooLarge: what = "the number is too large"; break;
    case PresetProblem::OutOfRange: what = "the value is out of range"; break;
    }
    return wxString::Format("line %d (%s): %s", line, wxString(PresetKey(entry)).Trim().Trim(false), what);
}

bool WritePresetFile(const CameraInfo& record, const wxString& path, int* systemError)
{
    // Failures are this function's result; the toolkit must not report them too.
    wxLogNull quiet;
    const auto fail = [systemError](int error) {
        if (systemError)
            *systemError = error != 0 ? error : EIO;
        return false;
    };
    // The rename below needs only the folder: it would replace a file its
    // owner keeps read-only, or one that belongs to someone else.
    errno = 0;
    if (wxFileExists(path) && faccessat(AT_FDCWD, path.fn_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);
    const std::string text = PresetText(record);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString temporary =
            wxString::Format("%s.%lu-%d.tmp", path, static_cast<unsigned long>(wxGetProcessId()), attempt);
        wxFile file;
        errno = 0;
        // Never one that exists: the name could be anyone's file.
        if (!file.Create(temporary, false, wxS_DEFAULT))
        {
            const int error = errno;
            if (wxFileExists(temporary))
                continue;
            return fail(error);
        }
        errno = 0;
        if (WriteWhole(file, text) && wxRename(temporary, path) == 0)
            return true;
        const int error = errno;
        file.Close();
        wxRemoveFile(temporary);
        return fail(error);
    }
    return fail(EEXIST);
}

PresetReadResult ReadPresetFile(const wxString& path, CameraInfo& record)
{
    wxLogNull quiet;
    const auto cannotOpen = [] {
        PresetReadResult result = Problem(PresetProblem::CannotOpen, 0, 0);
        result.systemError = errno;
        return result;
    };
    errno = 0;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return cannotOpen();
    // A folder opens but cannot be read.
    const int first = std::fgetc(file.fp());
    if (first == EOF && std::ferror(file.fp()))
        return cannotOpen();
    if (first != EOF)
        std::ungetc(first, file.fp());

    WordReader reader(file.fp());
    std::string key;
    std::string number;
    for (int entry = 1; entry <= PRESET_LINE_COUNT; ++entry)
    {
        const PresetLine& line = kLines[entry - 1];
        if (!reader.NextWord())
            return Problem(PresetProblem::FileEnds, reader.Line(), entry);
        const int keyLine = reader.Line();
        if (!reader.ReadWord(key, PRESET_MAX_KEY))
            return Problem(PresetProblem::KeyTooLong, keyLine, entry);
        if (!reader.NextWord())
            return Problem(PresetProblem::FileEnds, keyLine, entry);
        const int valueLine = reader.Line();
        int value = 0;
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
            PostLogMessage(wxString::Format("%s: %X", TextOf(key), static_cast<unsigned>(value)));
        }
        else
            record.*line.boolField = value != 0;
    }
    return PresetReadResult();
}
