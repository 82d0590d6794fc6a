// The preset text file on disk: the exact bytes the writer puts there, a
// round trip, what the reader makes of malformed files, and a write that
// fails without harming the file it was to replace.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Advanced/PresetFile.h"
#include "Camera/CameraInfo.h"
#include "support/BlockedPipeWriter.h"
#include "support/RecordingLog.h"

namespace fs = std::filesystem;

namespace
{
// Gives each test a folder of its own under the system's temporary directory and removes it with
// everything in it when the object goes out of scope, also when an ASSERT leaves the test early.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer. m_path is set
        // only on success; otherwise it stays empty, and the destructor then has nothing to
        // remove.
        std::string pattern = (fs::temp_directory_path() / "preset-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Lists bare names, hidden ones included, so a temporary file left behind by the writer shows
    // up. The iteration order is unspecified: a caller that expects more than one entry has to
    // sort.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

// A path that cannot be opened gives an empty string, not an error, so comparing with a non-empty
// text also proves that the file exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The stream is a temporary that is destroyed at the end of this statement, so the bytes are
    // flushed and the file is closed before any reader opens it. Existing content is cut off
    // first.
    std::ofstream(path, std::ios::binary) << text;
}

// Every setting the file carries, in the file's order: the test's own list.
std::vector<int> FileValues(const CameraInfo& r)
{
    // Index i holds entry i + 1 of the file, which lets the malformed-file test copy a prefix of
    // this list. The switches become 0 or 1 in the conversion to int.
    return {r.m_panPos,          r.m_tiltPos,        r.m_zoomPos,       r.m_focusPos,     r.m_focusMode,
            r.m_nearLimit,       r.m_digitalZoom,    r.m_zoomSpeed,     r.m_wbMode,       r.m_redGain,
            r.m_blueGain,        r.m_aeMode,         r.m_gainLimit,     r.m_expComp,      r.m_shutter,
            r.m_iris,            r.m_gain,           r.m_bright,        r.m_slowShutter,  r.m_blc,
            r.m_wdr,             r.m_hrMode,         r.m_imageStabilizer, r.m_dayNight,   r.m_dayNightAuto,
            r.m_icrThreshold,    r.m_imageFlip,      r.m_defog,         r.m_pictureEffect, r.m_highSensitivity,
            r.m_nr,              r.m_gammaMode,      r.m_aperture,      r.m_freezeInPreset, r.m_presetSpeed};
}

// The record behind kKnownFile: a value changed here must be changed there by hand too. Each
// position byte holds one nibble, so 0x0F060700 is written as 252053248. The fields the file does
// not carry also get non-default values, so that the round trip can show they are not restored.
CameraInfo KnownRecord()
{
    CameraInfo r;
    r.m_panPos = 0x0F060700;
    r.m_tiltPos = 0x00010200;
    r.m_zoomPos = 0x01020304;
    r.m_focusPos = 0x00000A0B;
    r.m_focusMode = 3;
    r.m_nearLimit = 5;
    r.m_digitalZoom = true;
    r.m_zoomSpeed = 4;
    r.m_wbMode = 5;
    r.m_redGain = 200;
    r.m_blueGain = 17;
    r.m_aeMode = 3;
    r.m_gainLimit = 9;
    r.m_expComp = -1;
    r.m_shutter = 21;
    r.m_iris = 13;
    r.m_gain = 16;
    r.m_bright = 9;
    r.m_slowShutter = false;
    r.m_blc = true;
    r.m_wdr = true;
    r.m_hrMode = false;
    r.m_imageStabilizer = 2;
    r.m_dayNight = 3;
    r.m_dayNightAuto = true;
    r.m_icrThreshold = 28;
    r.m_imageFlip = false;
    r.m_defog = 2;
    r.m_pictureEffect = 4;
    r.m_highSensitivity = true;
    r.m_nr = 5;
    r.m_gammaMode = 1;
    r.m_aperture = 15;
    r.m_freezeInPreset = true;
    r.m_presetSpeed = 125;
    // Not carried by the file.
    r.m_address = "127.0.0.1:52381";
    r.m_ptSpeed = 9;
    r.m_colorGain[0] = 77;
    r.m_seriesName = "ZQK-1713";
    return r;
}

// KnownRecord() as a file, typed by hand.
const std::string kKnownFile =
    "PAN_POS            252053248\n"
    "TILT_POS           66048\n"
    "ZOOM_POS           16909060\n"
    "FOCUS_POS          2571\n"
    "FOCUS_MODE         3\n"
    "NEAR_LIMIT         5\n"
    "D-ZOOM             1\n"
    "ZOOM_SPEED         4\n"
    "WHITE_BALANCE_MODE 5\n"
    "   RED_GAIN        200\n"
    "   BLUE_GAIN       17\n"
    "EXPOSURE_MODE      3\n"
    "   GAIN_LIMIT      9\n"
    "   EXP.COMP.       -1\n"
    "   SHUTTER         21\n"
    "   IRIS            13\n"
    "   GAIN            16\n"
    "   BRIGHT          9\n"
    "SLOW_SHUTTER       0\n"
    "BLC                1\n"
    "WDR                1\n"
    "HR_MODE            0\n"
    "IMAGE_STABILIZER   2\n"
    "DAY/NIGHT          3\n"
    "DAY/NIGHT_AUTO     1\n"
    "   THRESHOLD       28\n"
    "IMAGE_FLIP         0\n"
    "DEFOG              2\n"
    "PICTURE_EFFECT     4\n"
    "HIGH_SENSITIVITY   1\n"
    "NR                 5\n"
    "GAMMA_MODE         1\n"
    "APERTURE           15\n"
    "FREEZE_IN_PRESET   1\n"
    "PRESET_SPEED       125\n";

// "%d" form: an optional minus, no leading zeros, no plus, nothing else.
bool IsPlainDecimal(const std::string& text)
{
    // first is the index of the first digit. A lone "-" gives first == size and is refused, as is
    // the empty text. "0" passes because nothing follows the zero, while "007" and "-05" fail.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first == text.size() || (text[first] == '0' && text.size() > first + 1))
        return false;
    return std::all_of(text.begin() + first, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// getline drops the newline, and a final newline yields no extra empty line, so
// JoinLines(SplitLines(text)) gives back a text whose every line ends in a newline.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Puts end after every line, the last one included. Other endings turn the known file into its
// carriage-return and blank-line variants without touching keys or values.
std::string JoinLines(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The known file with line n (from 1) replaced.
std::string WithLine(int n, const std::string& line)
{
    std::vector<std::string> lines = SplitLines(kKnownFile);
    // n is not checked, so it has to lie between 1 and the number of lines. The given line comes
    // without its newline, which JoinLines adds.
    lines[n - 1] = line;
    return JoinLines(lines);
}

// Leaves 34 complete lines, so the reader runs out of text exactly when it looks for entry 35.
std::string WithoutLastLine()
{
    std::vector<std::string> lines = SplitLines(kKnownFile);
    lines.pop_back();
    return JoinLines(lines);
}

// Keeps each value but swaps its key for one of another length, such as "ENFOQUE_1 252053248" and
// "x2 66048". Since this must read without a problem, values are assigned by their order, and
// neither the key's text nor its column width counts on reading.
std::string WithForeignKeys()
{
    std::string text;
    int n = 0;
    for (const std::string& line : SplitLines(kKnownFile))
    {
        ++n;
        // substr skips the fixed-width key of the original line and leaves only the number.
        text += (n % 2 ? "ENFOQUE_" : "x") + std::to_string(n) + " " + line.substr(PRESET_KEY_LENGTH) + "\n";
    }
    return text;
}

TEST(PresetFile, KnownRecordWritesTheFileTypedByHand)
{
    ScratchFolder folder;
    const std::string path = folder.File("cam.txt");
    ASSERT_TRUE(WritePresetFile(KnownRecord(), path));
    EXPECT_EQ(ReadAll(path), kKnownFile);
    // Also proves that the writer leaves no temporary file next to the finished one.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cam.txt"});
    // Each line: a 19-character key, blank-filled, then the number at once.
    EXPECT_EQ(std::count(kKnownFile.begin(), kKnownFile.end(), '\n'), PRESET_LINE_COUNT);
    for (int entry = 1; entry <= PRESET_LINE_COUNT; ++entry)
    {
        const std::string line = SplitLines(kKnownFile)[entry - 1];
        // The longest key, WHITE_BALANCE_MODE, has 18 characters, so even there one blank
        // separates the key from the number. The number itself starts at index PRESET_KEY_LENGTH.
        EXPECT_EQ(line[PRESET_KEY_LENGTH - 1], ' ') << line;
        EXPECT_TRUE(IsPlainDecimal(line.substr(PRESET_KEY_LENGTH))) << line;
        EXPECT_EQ(std::string(PresetKey(entry)), line.substr(0, PRESET_KEY_LENGTH));
    }
}

TEST(PresetFile, WrittenFileReadsBackEveryValueAndLogsTheNumbers)
{
    ScratchFolder folder;
    const std::string path = folder.File("cam.txt");
    ASSERT_TRUE(WritePresetFile(KnownRecord(), path));
    // Set up after the write, so that the lines counted below come from the read.
    RecordingLog log;
    CameraInfo read;
    const PresetReadResult result = ReadPresetFile(path, read);
    EXPECT_TRUE(result.Ok()) << result.Describe();
    EXPECT_EQ(FileValues(read), FileValues(KnownRecord()));
    // Fields outside the file keep what the fresh record held, although the written record had
    // other values in them.
    EXPECT_EQ(read.m_address, "");
    EXPECT_EQ(read.m_colorGain[0], 0);
    EXPECT_EQ(read.m_seriesName, "");
    // One line per number value, none for the switches.
    ASSERT_EQ(log.Lines().size(), 26u);
    EXPECT_EQ(log.Lines()[0], "PAN_POS: F060700");
    EXPECT_TRUE(log.Contains("EXP.COMP.: FFFFFFFF"));
    EXPECT_EQ(log.Lines().back(), "PRESET_SPEED: 7D");
}

// Records as the program's reads, decoders and pages can leave them.
std::vector<std::pair<std::string, CameraInfo>> HeldRecords()
{
    std::vector<std::pair<std::string, CameraInfo>> records;
    records.push_back({"never read", CameraInfo()});
    CameraInfo slot;
    slot.Reset();
    // A camera that would not tell its lens positions.
    slot.m_zoomPos = -1;
    slot.m_focusPos = -1;
    records.push_back({"reset slot, lens unread", slot});
    // Blocks whose value bytes all hold b: each field at its lowest and
    // highest, its codes past the label tables, and the preset speed signed.
    for (int b : {0x00, 0x0F, 0x10, 0x35, 0x55, 0x7F, 0x80, 0xAA, 0xF0, 0xFF})
    {
        unsigned char payload[CameraInfo::BLOCK_PAYLOAD_LENGTH];
        std::fill(std::begin(payload), std::end(payload), static_cast<unsigned char>(b));
        // These three bytes are fixed in every block; b fills the rest.
        payload[0] = 0x90;
        payload[1] = 0x50;
        payload[15] = 0xFF;
        CameraInfo r;
        r.DecodePictureBlock(payload, CameraInfo::BLOCK_PAYLOAD_LENGTH);
        // push_back stores a copy, so this entry keeps the picture block alone while r goes on to
        // collect the other two blocks for the next entry.
        records.push_back({"picture block of " + std::to_string(b), r});
        r.DecodeBasicBlock(payload, CameraInfo::BLOCK_PAYLOAD_LENGTH);
        r.DecodeAdvancedBlock(payload, CameraInfo::BLOCK_PAYLOAD_LENGTH);
        records.push_back({"all blocks of " + std::to_string(b), r});
    }
    CameraInfo raw = KnownRecord();
    // A page's single-value reads keep the reply byte as it came.
    raw.m_focusMode = 0xFF;
    raw.m_wbMode = 0x7F;
    // Together with the record below that holds -128, this makes the reader accept a preset speed
    // both as an unsigned byte, up to 255, and as a signed one. The malformed cases refuse -129.
    raw.m_presetSpeed = 0xFF;
    raw.m_gain = 0;
    records.push_back({"raw bytes of single reads", raw});
    CameraInfo signedSpeed = KnownRecord();
    signedSpeed.m_presetSpeed = -128;
    records.push_back({"lowest signed preset speed", signedSpeed});
    return records;
}

// Each pass writes over the same path, so from the second record on, the save also has to replace
// an existing file completely: leftovers of a longer predecessor would spoil the read.
TEST(PresetFile, EveryRecordTheProgramCanHoldReadsBackAsWritten)
{
    ScratchFolder folder;
    const std::string path = folder.File("held.txt");
    RecordingLog log;
    for (const auto& [name, record] : HeldRecords())
    {
        ASSERT_TRUE(WritePresetFile(record, path)) << name;
        CameraInfo read;
        const PresetReadResult result = ReadPresetFile(path, read);
        EXPECT_TRUE(result.Ok()) << name << ": " << result.Describe();
        EXPECT_EQ(FileValues(read), FileValues(record)) << name;
    }
}

// One input text and the result expected for it. line and entry both count from 1, and both are 0
// when the file reads without a problem.
struct MalformedCase
{
    const char* name;
    std::string text;
    PresetProblem problem;
    int line;
    int entry; // values before it are read; it and all after keep the caller's
};

// Lets GoogleTest print the case by its name in failure messages. It has to be in the namespace of
// MalformedCase to be found.
std::ostream& operator<<(std::ostream& os, const MalformedCase& c)
{
    return os << c.name;
}

class PresetFileMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(PresetFileMalformed, ReadsTheValuesBeforeTheProblemAndSaysWhereItLies)
{
    const MalformedCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.File("in.txt");
    WriteAll(path, c.text);
    CameraInfo callers; // what OPEN PRESET reads into
    // Differs from the default and from the file's 125, so the last entry shows whether the reader
    // left the caller's value alone, reset it or filled it in.
    callers.m_presetSpeed = 77;
    CameraInfo read = callers;
    const PresetReadResult result = ReadPresetFile(path, read);
    EXPECT_EQ(result.problem, c.problem) << result.Describe();
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.entry, c.entry);
    EXPECT_EQ(result.Ok(), c.problem == PresetProblem::None);

    const std::vector<int> good = FileValues(KnownRecord());
    std::vector<int> expected = FileValues(callers);
    // With a problem at entry 3, readCount is 2: pan and tilt are expected from the known record,
    // the other 33 values from the caller. Without a problem all 35 come from the file.
    const int readCount = c.problem == PresetProblem::None ? PRESET_LINE_COUNT : c.entry - 1;
    std::copy(good.begin(), good.begin() + readCount, expected.begin());
    EXPECT_EQ(FileValues(read), expected);
}

// Far beyond the 19-character key column, to reach the reader's limit on key length.
const std::string kLongKey(200, 'K');

// The limits are probed from just outside. 2147483648 is one more than a 32-bit int holds and
// counts as too large, while -2147483648 still fits and fails only the range check. 4096 is
// 0x1000, whose second byte is 0x10 and so more than one nibble. The names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetFileMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "", PresetProblem::FileEnds, 1, 1},
        MalformedCase{"ShortBy1Line", WithoutLastLine(), PresetProblem::FileEnds, 35, 35},
        MalformedCase{"LastValueMissing", WithLine(35, "PRESET_SPEED       "), PresetProblem::FileEnds, 35, 35},
        MalformedCase{"CarriageReturns", JoinLines(SplitLines(kKnownFile), "\r\n"), PresetProblem::None, 0, 0},
        MalformedCase{"ForeignKeysGoodValues", WithForeignKeys(), PresetProblem::None, 0, 0},
        MalformedCase{"BlankLinesBetween", JoinLines(SplitLines(kKnownFile), "\n\n"), PresetProblem::None, 0, 0},
        MalformedCase{"KeyOf200Characters", WithLine(3, kLongKey + " 16909060"), PresetProblem::KeyTooLong, 3, 3},
        MalformedCase{"NumberOf30Digits", WithLine(10, "   RED_GAIN        123456789012345678901234567890"),
                      PresetProblem::NumberTooLarge, 10, 10},
        MalformedCase{"OneBeyond32Bits", WithLine(1, "PAN_POS            2147483648"),
                      PresetProblem::NumberTooLarge, 1, 1},
        MalformedCase{"Lowest32BitNumberIsNoPosition", WithLine(2, "TILT_POS           -2147483648"),
                      PresetProblem::OutOfRange, 2, 2},
        MalformedCase{"NotANumber", WithLine(12, "EXPOSURE_MODE      3abc"), PresetProblem::NotANumber, 12, 12},
        MalformedCase{"GainOf256", WithLine(11, "   BLUE_GAIN       256"), PresetProblem::OutOfRange, 11, 11},
        MalformedCase{"WhiteBalanceModeBeyondAByte", WithLine(9, "WHITE_BALANCE_MODE 256"),
                      PresetProblem::OutOfRange, 9, 9},
        MalformedCase{"NegativeFocusMode", WithLine(5, "FOCUS_MODE         -1"), PresetProblem::OutOfRange, 5, 5},
        MalformedCase{"ZoomSpeedBeyondTheSlider", WithLine(8, "ZOOM_SPEED         8"),
                      PresetProblem::OutOfRange, 8, 8},
        MalformedCase{"PresetSpeedBelowASignedByte", WithLine(35, "PRESET_SPEED       -129"),
                      PresetProblem::OutOfRange, 35, 35},
        MalformedCase{"ZoomPositionOfMinus2", WithLine(3, "ZOOM_POS           -2"), PresetProblem::OutOfRange, 3, 3},
        MalformedCase{"SwitchOf2", WithLine(20, "BLC                2"), PresetProblem::OutOfRange, 20, 20},
        MalformedCase{"BadNibbleInAPosition", WithLine(4, "FOCUS_POS          4096"),
                      PresetProblem::OutOfRange, 4, 4},
        MalformedCase{"NegativePosition", WithLine(1, "PAN_POS            -1"), PresetProblem::OutOfRange, 1, 1}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Fills in the result by hand, so the wording is checked without a file. The key is looked up from
// the entry number and appears without the indent and padding it has in the file.
TEST(PresetFile, ProblemIsDescribedWithLineAndKey)
{
    PresetReadResult result;
    result.problem = PresetProblem::OutOfRange;
    result.line = 14;
    result.entry = 14;
    EXPECT_EQ(result.Describe(), "line 14 (EXP.COMP.): the value is out of range");
}

// Only a regular file is read. A pipe no one writes into is refused at once;
// one that held the read up is given a valid file, which then must not have
// been taken.
TEST(PresetFile, WhatIsNoRegularFileIsRefusedAtOnceAndNamed)
{
    ScratchFolder folder;
    const std::string fifo = folder.File("fifo.txt");
    // Opening a pipe for reading normally blocks until some process opens it for writing, so a
    // plain open would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder.File("socket.txt");
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. Strictly less leaves room for the terminating zero that strcpy
    // writes below.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind creates the socket's entry in the folder, and that entry is all the test needs: no
    // connection is ever made.
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Each kind must be named in the message. /dev/zero would open at once but never reach an end,
    // so a reader that merely avoided blocking on open could still read on without limit.
    const struct
    {
        std::string path;
        const char* described;
    } cases[] = {
        {fifo, "Is a named pipe"},
        {"/dev/zero", "Is a character device"},
        {socketPath, "Is a socket"},
    };
    for (const auto& c : cases)
    {
        CameraInfo read;
        PresetReadResult result;
        {
            // Lives only in this inner scope, so the helper is gone before the result is checked.
            // Wrote() must be false: true would mean that the read had waited on the pipe and
            // taken the rescue text.
            BlockedPipeWriter rescue(fifo, kKnownFile);
            result = ReadPresetFile(c.path, read);
            EXPECT_FALSE(rescue.Wrote()) << c.path;
        }
        EXPECT_EQ(result.problem, PresetProblem::CannotOpen) << c.path;
        EXPECT_EQ(result.Describe(), c.described) << c.path;
        // A refused path leaves the caller's record as it was.
        EXPECT_EQ(FileValues(read), FileValues(CameraInfo())) << c.path;
    }
    close(listening);
}

TEST(PresetFile, MissingFileCannotBeOpened)
{
    ScratchFolder folder;
    CameraInfo read;
    const PresetReadResult result = ReadPresetFile(folder.File("none.txt"), read);
    EXPECT_EQ(result.problem, PresetProblem::CannotOpen);
    EXPECT_FALSE(result.Ok());
    // The description is the system's text for the error, without a line or key, as no line was
    // reached.
    EXPECT_EQ(result.Describe(), "No such file or directory");
}

// On Linux a folder can be opened for reading and only the read itself fails. The reader must
// still report it as CannotOpen, not as a file that ends too early.
TEST(PresetFile, FolderCannotBeRead)
{
    ScratchFolder folder;
    fs::create_directory(folder.File("sub"));
    CameraInfo read;
    const PresetReadResult result = ReadPresetFile(folder.File("sub"), read);
    EXPECT_EQ(result.problem, PresetProblem::CannotOpen);
    EXPECT_EQ(result.Describe(), "Is a directory");
}

// Root writes into read-only folders, so the write is made to fail by a
// file-size limit, which binds root as well: the new file cannot be written
// in full.
TEST(PresetFile, WriteThatCannotFinishLeavesTheOldFileAndNoOther)
{
    ScratchFolder folder;
    const std::string path = folder.File("cam.txt");
    CameraInfo old = KnownRecord();
    // Makes the old file differ from the one written next. With equal contents, a replaced file
    // could not be told from a kept one.
    old.m_presetSpeed = 3;
    ASSERT_TRUE(WritePresetFile(old, path));
    const std::string before = ReadAll(path);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 35 lines of at least 21 bytes make 735 bytes or more, so the write breaks off part way. Only
    // the soft limit is lowered, because an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 200;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call fails with an error that the writer can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WritePresetFile(KnownRecord(), path);
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write to a file. The signal handling is restored after it, so that the signal
    // stays ignored for as long as the limit is in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), before);
    // The partly written new file must have been removed as well.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cam.txt"});
}

// Something that is no file stands where the file should go.
TEST(PresetFile, WriteThatCannotTakeThePlaceFailsAndLeavesNoOtherFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("cam.txt");
    fs::create_directory(path);
    // The content makes the folder non-empty and shows that the failed save neither emptied nor
    // replaced it.
    WriteAll(folder.File("cam.txt/inside"), "kept");
    EXPECT_FALSE(WritePresetFile(KnownRecord(), path));
    EXPECT_EQ(ReadAll(folder.File("cam.txt/inside")), "kept");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cam.txt"});
}

// The writer does not create missing folders on the way to the file.
TEST(PresetFile, WriteIntoAMissingFolderFails)
{
    ScratchFolder folder;
    EXPECT_FALSE(WritePresetFile(KnownRecord(), folder.File("no-such-folder/cam.txt")));
}

// A save lands in the file the operator named: through links to where they
// lead (the links left as they were, their target created if missing), and
// with the mode the file had.
TEST(PresetFile, SaveWritesThroughLinksAndKeepsTheFilesMode)
{
    struct Case
    {
        const char* name;
        // Makes what stands at the saved path; gives the file that is to be written.
        std::string (*prepare)(const ScratchFolder& here, const ScratchFolder& there);
        // The permissions expected on the written file after the save.
        fs::perms mode;
    };
    const Case cases[] = {
        {"link to a file in another folder",
         [](const ScratchFolder& here, const ScratchFolder& there) {
             WriteAll(there.File("cam.txt"), "old bytes\n");
             fs::permissions(there.File("cam.txt"), fs::perms(0640));
             fs::create_symlink(there.File("cam.txt"), here.File("cam.txt"));
             return there.File("cam.txt");
         },
         fs::perms(0640)},
        {"relative link to a link",
         [](const ScratchFolder& here, const ScratchFolder& there) {
             WriteAll(there.File("cam.txt"), "old bytes\n");
             fs::create_symlink(there.File("cam.txt"), here.File("far.txt"));
             // The target is relative to the folder that holds the link, not to the working
             // directory. The save has to follow cam.txt to far.txt and from there into the other
             // folder.
             fs::create_symlink("far.txt", here.File("cam.txt"));
             return there.File("cam.txt");
         },
         fs::perms(0644)},
        {"link to a file not there yet",
         [](const ScratchFolder& here, const ScratchFolder& there) {
             // The link dangles until the save. The new file must appear at its target, with the
             // link still in place.
             fs::create_symlink(there.File("new.txt"), here.File("cam.txt"));
             return there.File("new.txt");
         },
         fs::perms(0644)},
        {"file only its owner may read",
         [](const ScratchFolder& here, const ScratchFolder&) {
             WriteAll(here.File("cam.txt"), "old bytes\n");
             fs::permissions(here.File("cam.txt"), fs::perms(0600));
             return here.File("cam.txt");
         },
         fs::perms(0600)},
    };
    // Fixes the mode of new files: 0666 without the bits of 022 is 0644, which two of the cases
    // expect. The mask belongs to the whole process and is put back after the loop.
    const mode_t savedMask = umask(022);
    for (const Case& c : cases)
    {
        ScratchFolder here;
        ScratchFolder there;
        const std::string written = c.prepare(here, there);
        // Every name but the written file's: the save adds or leaves none.
        const auto others = [&written](const ScratchFolder& folder) {
            std::vector<std::string> names;
            for (const std::string& name : folder.Names())
                if (folder.File(name) != written)
                    names.push_back(name);
            // Directory order is unspecified and may change after a save, so the lists are sorted
            // before they are compared.
            std::sort(names.begin(), names.end());
            return names;
        };
        // Taken before the save and for both folders, because a temporary file could be left
        // beside the link or beside its target. A link at the saved path counts among the others,
        // as it is not the written file.
        const std::vector<std::string> othersHere = others(here);
        const std::vector<std::string> othersThere = others(there);
        const std::string path = here.File("cam.txt");
        const bool linked = fs::is_symlink(path);
        const fs::path linkedTo = linked ? fs::read_symlink(path) : fs::path();

        int error = 0;
        EXPECT_TRUE(WritePresetFile(KnownRecord(), path, &error)) << c.name << ": " << std::strerror(error);

        EXPECT_EQ(ReadAll(written), kKnownFile) << c.name;
        // symlink_status does not follow links, so this looks at the written entry itself.
        EXPECT_EQ(fs::symlink_status(written).permissions(), c.mode) << c.name;
        EXPECT_EQ(fs::is_symlink(path), linked) << c.name;
        // read_symlink throws on anything but a link. If the save replaced the link, the check
        // above has already failed, and the loop can go on to the next case.
        if (linked && fs::is_symlink(path))
        {
            EXPECT_EQ(fs::read_symlink(path), linkedTo) << c.name;
        }
        EXPECT_EQ(others(here), othersHere) << c.name;
        EXPECT_EQ(others(there), othersThere) << c.name;
    }
    umask(savedMask);
}
} // namespace

namespace
{
// The effective user while it lives; root may write any file, so a file the
// user may not write needs another user.
class AsUser
{
public:
    explicit AsUser(uid_t uid)
        : m_saved(geteuid())
    {
        // Only the effective user changes. The real user stays root, which is what permits the way
        // back in the destructor. A process without that privilege gets false from Ok(), and the
        // destructor then restores nothing.
        m_ok = seteuid(uid) == 0;
    }
    ~AsUser()
    {
        if (m_ok)
            (void)seteuid(m_saved);
    }
    bool Ok() const { return m_ok; }

private:
    uid_t m_saved;
    bool m_ok = false;
};

// Used as a bare number for seteuid and chown, so no account of that name has to exist.
constexpr uid_t kNobody = 65534;

// Each failure leaves what stood at the path and says why. The folder is
// open to all, so only the file's own mode keeps it from being replaced.
TEST(PresetFile, WriteThatFailsKeepsWhatStoodThereAndGivesItsReason)
{
    struct Case
    {
        const char* name;
        void (*prepare)(const std::string& path);
        const char* path;
        // Whether the write runs under kNobody. Such cases need the test to start as root.
        bool asNobody;
        int error;
    };
    const Case cases[] = {
        {"read-only file of another owner", [](const std::string& p) { WriteAll(p, "old bytes\n"); fs::permissions(p, fs::perms(0444)); },
         "cam.txt", true, EACCES},
        {"read-only file of its own owner", [](const std::string& p) {
             WriteAll(p, "old bytes\n");
             fs::permissions(p, fs::perms(0444));
             ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
         },
         "cam.txt", true, EACCES},
        {"folder in its place", [](const std::string& p) { fs::create_directory(p); }, "cam.txt", false, EISDIR},
        {"missing folder", [](const std::string&) {}, "no-such-folder/cam.txt", false, ENOENT},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        // File("") names the folder itself. mkdtemp makes it accessible to its owner only, so
        // without this the other user could not even enter it, and EACCES would come from the
        // folder instead of the file.
        fs::permissions(folder.File(""), fs::perms::all);
        const std::string path = folder.File(c.path);
        c.prepare(path);
        const std::vector<std::string> namesBefore = folder.Names();
        // A folder or a missing path has no bytes to compare; there the list of names is the
        // check.
        const std::string before = fs::is_regular_file(path) ? ReadAll(path) : std::string();
        int error = 0;
        bool written = true;
        {
            // Created after the preparation, which needs root for chown, and destroyed at the end
            // of this scope, so the checks and the folder's removal run as the original user
            // again. It stays null for cases that run unchanged.
            std::unique_ptr<AsUser> user = c.asNobody ? std::make_unique<AsUser>(kNobody) : nullptr;
            ASSERT_TRUE(!user || user->Ok()) << c.name;
            written = WritePresetFile(KnownRecord(), path, &error);
        }
        EXPECT_FALSE(written) << c.name;
        // The reason must be the cause itself, not the error of some later clean-up step.
        EXPECT_EQ(error, c.error) << c.name << ": " << std::strerror(error);
        if (fs::is_regular_file(path))
        {
            EXPECT_EQ(ReadAll(path), before) << c.name;
        }
        EXPECT_EQ(folder.Names(), namesBefore) << c.name;
    }
}
} // namespace
