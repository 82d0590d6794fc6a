#pragma once
// One setting of a settings page, as data: its control, its record field, how
// a position or choice maps to the camera's code, the command that sets a
// code, the inquiry that re-reads it, its section and whether REVERT sends it.
// A page is a list of these (PageTable); the engine runs the shared behaviour
// over any list, and a page's irregular rows get hooks beside it (RowHooks).
//
// Ids are the page's own numbers; the engine adds its id base. A setting with
// control id N has its label at N - 1 and, for a slider, its value text at
// N + 1. A switch row's id names no window: its buttons are N + 1 and N + 2.
#include <vector>

#include <wx/string.h>

#include "Camera/CameraInfo.h"
#include "Camera/ViscaCommandId.h"

enum class RowKind
{
    Switch, // two buttons of one radio group
    Slider,
    Combo,
    Jog, // a centre-return slider driven by hooks alone
};

// A record field read and written as an int: ints, bools (1 / 0) and one
// element of a colour array.
class RecordField
{
public:
    RecordField() = default;
    RecordField(int CameraInfo::*member)
        : m_int(member)
    {
    }
    RecordField(bool CameraInfo::*member)
        : m_bool(member)
    {
    }
    RecordField(int (CameraInfo::*array)[CameraInfo::COLOR_COUNT], int index)
        : m_array(array)
        , m_index(index)
    {
    }
    // A setting kept in more than one field, read and written as one code.
    RecordField(int (*get)(const CameraInfo&), void (*set)(CameraInfo&, int))
        : m_get(get)
        , m_set(set)
    {
    }

    bool IsSet() const
    {
        return m_int != nullptr || m_bool != nullptr || m_array != nullptr || m_get != nullptr;
    }
    int Get(const CameraInfo& record) const;
    void Set(CameraInfo& record, int value) const;
    // The colour index of an array element, 0 otherwise.
    int Index() const { return m_index; }

private:
    int CameraInfo::*m_int = nullptr;
    bool CameraInfo::*m_bool = nullptr;
    int (CameraInfo::*m_array)[CameraInfo::COLOR_COUNT] = nullptr;
    int m_index = 0;
    int (*m_get)(const CameraInfo&) = nullptr;
    void (*m_set)(CameraInfo&, int) = nullptr;
};

// Where a command carries the code.
enum class ParamForm
{
    None,
    CodeInP1,
    NibblesInP1P2,       // P1 high, P2 low nibble of the code
    CodeInP2,            // P1 0
    ColorNibblesInP3P4,  // P2 the colour index of the field
    SignAndNibblesP4P6,  // P4 1 when negative, P5/P6 the magnitude's nibbles
};

// How a single-value reply gives the code (bytes of the payload, 0 first).
enum class ReplyDecode
{
    Byte2,
    Byte2Is2,     // a switch: 02 on
    Byte2Is6,     // WDR: 06 WD VE
    Byte3,
    NibblesAt4And5,
    NibblesAt2And3,
    SignAndNibblesAt5To7,
};

enum class SuccessRule
{
    AboveZero,
    ZeroOrMore, // over the network a reply of another type counts too; on a
                // serial line 0 means no reply and never counts
};

// What a combo shows for a code none of its choices has.
enum class UnknownCode
{
    ShowsNothing,
    KeepsText,
};

// After a change, whether it succeeded or not.
enum class AfterChange
{
    RefreshSection,
    RestoreControl, // only the changed control is put back to the record
    Nothing,
};

// A combo entry or a switch button: the code it stands for and the command
// that sets it.
struct Choice
{
    wxString text;
    int code = 0;
    ViscaCommandId command = 0;
    int p1 = 0;
    bool anyOtherCode = false; // also shown for codes no other choice has
};

struct CommandCall
{
    ViscaCommandId id = 0;
    unsigned char p[18] = {};
};

class SettingRow
{
public:
    static SettingRow Switch(const char* name, int rowId, int section, RecordField field,
                             std::vector<Choice> buttons);
    static SettingRow Slider(const char* name, int id, int section, RecordField field, int maximum);
    static SettingRow Combo(const char* name, int id, int section, RecordField field,
                            std::vector<Choice> choices);
    static SettingRow Jog(const char* name, int id, int section);

    // Slider command for a code.
    SettingRow& Sends(ViscaCommandId command, ParamForm form);
    // Label click: the inquiry and its decoding (P1 for the colour inquiries).
    SettingRow& Reads(ViscaCommandId inquiry, ReplyDecode decode, int p1 = 0);
    SettingRow& Maps(int (*codeOf)(const CameraInfo&, int position),
                     int (*positionOf)(const CameraInfo&, int code));
    SettingRow& Shows(wxString (*textOf)(const CameraInfo&, int position));
    SettingRow& Succeeds(SuccessRule rule);
    SettingRow& Then(AfterChange after);
    SettingRow& Unknown(UnknownCode unknown);
    SettingRow& NotReverted();
    // A label that takes no click.
    SettingRow& LabelInert();

    // The choice standing for the code, null when none does.
    const Choice* ChoiceForCode(int code) const;
    const Choice* ChoiceForText(const wxString& text) const;
    int CodeOfPosition(const CameraInfo& record, int position) const;
    int PositionOfCode(const CameraInfo& record, int code) const;
    wxString TextOfPosition(const CameraInfo& record, int position) const;
    // The command that sets the code; id 0 when the row has none for it.
    CommandCall CommandFor(int code) const;

    const char* name = "";
    RowKind kind = RowKind::Slider;
    int id = 0;
    int section = 0;
    RecordField field;
    int maximum = 0;
    std::vector<Choice> choices;
    ViscaCommandId command = 0;
    ParamForm form = ParamForm::None;
    ViscaCommandId inquiry = 0;
    ReplyDecode decode = ReplyDecode::Byte2;
    int inquiryP1 = 0;
    SuccessRule success = SuccessRule::AboveZero;
    AfterChange after = AfterChange::RefreshSection;
    UnknownCode unknown = UnknownCode::ShowsNothing;
    bool reverted = true;
    bool labelClickable = true;

private:
    int (*m_codeOf)(const CameraInfo&, int) = nullptr;
    int (*m_positionOf)(const CameraInfo&, int) = nullptr;
    wxString (*m_textOf)(const CameraInfo&, int) = nullptr;
};

// Fills the command's parameters from a code.
void PutCode(CommandCall& call, ParamForm form, int code, int colourIndex);
// The value of a single-value reply; false when the payload is too short.
bool DecodeReply(ReplyDecode decode, const unsigned char* payload, int length, int* value);
