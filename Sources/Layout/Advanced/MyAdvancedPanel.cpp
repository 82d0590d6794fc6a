/*
 * Runs one camera column of the advanced window: its command buttons, keypad, settings holder and
 * snapshot picture. Attach brings the camera in, and the six grid commands first ask CheckCamera
 * whether the holder has a live record. Reading, applying and comparing are the holder's work;
 * this class adds the dialogs, menus and notices around them. Opening a file and copying to other
 * columns both end in ApplyHere, which returns an empty text for success and a sentence for a
 * shortfall, so a copy to several columns can gather the results into one notice.
 */
#include "Layout/Advanced/MyAdvancedPanel.h"

#include <cstring>

#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "Advanced/OperationGuard.h"
#include "Advanced/PresetFile.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Common/CameraTypes.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Advanced/MySnapImagePanel.h"
#include "Layout/Keypad/MyKeypad.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/OperatorBoxes.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// The numbered items use their column number as id, starting at 1, so this id has to lie above the
// column count.
constexpr int ALL_COLUMNS_ITEM = 5;
const char* const kClosedChevron = "chevron-down.png";
const char* const kOpenChevron = "chevron-up.png";
const wxString kPresetWildcard = "Preset files (*.txt)|*.txt";

void Notice(const wxString& text)
{
    OperatorBoxes::Show(text, "Notice", nullptr, wxOK | wxCENTRE);
}

// Where the camera itself is reached: a network camera's host (the port is
// its video source's, not the camera's), a serial camera's line and number.
wxString CameraAddressOf(const CameraInfo& camera)
{
    // BeforeFirst gives the whole text when there is no colon, so a network address without a port
    // comes through unchanged.
    return camera.m_type == CAMERA_TYPE_IP ? camera.m_address.BeforeFirst(':') : camera.m_address;
}

// The column a COPY TO or COMPARE item names; 0 for "ALL".
long ChosenNumber(wxCommandEvent& event)
{
    // The number is read from the item's label, not its id: "3" gives 3, while "ALL" does not
    // convert and gives 0. An event without a menu or item also gives 0, so a caller cannot tell
    // that from "ALL".
    auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
    wxMenuItem* item = menu ? menu->FindItem(event.GetId()) : nullptr;
    long n = 0;
    if (!item || !item->GetItemLabelText().ToLong(&n))
        return 0;
    return n;
}
} // namespace

MyAdvancedPanel::MyAdvancedPanel(MyAdvancedWindow* window, int column, OperationGuard& guard, const wxString& name)
    : wxPanel(window, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL, name),
      m_pWindow(window), m_column(column)
{
    SetBackgroundColour(palette::kBackground);
    // The holder has to exist before CreateControls puts it into the sizer, while the keypad is
    // made in there and can only be given the guard afterwards. Both work with the same guard.
    m_pHolder = new MyAdvancedPresetPanel(this, column, guard);
    CreateControls();
    m_pKeypad->m_pGuard = &guard;
    Bind(wxEVT_PAINT, &MyAdvancedPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvancedPanel::OnSize, this);
    // Belongs to no sizer, so Layout does not move it; OnSnap gives it its place and size.
    m_pSnap = new MySnapImagePanel(this, "Snap", wxDefaultPosition, wxDefaultSize, "groupBox");
    m_pSnap->Hide();
}

MyAdvancedPanel::~MyAdvancedPanel()
{
    // Deleted before the base class destroys the remaining children. A wxWindow takes itself off
    // its parent's list when it is deleted, so it is not deleted a second time.
    delete m_pSnap;
}

void MyAdvancedPanel::CreateControls()
{
    SetFont(wxFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Montserrat"));
    const wxFont buttonFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                            "Montserrat SemiBold");
    const auto makeButton = [&](const wxString& label, const wxSize& size, long style) {
        auto* button = new MyButton(this, wxID_ANY, label, wxDefaultPosition, size, style, false, palette::kMidGrey,
                                    palette::kBrightText, palette::kPressed, wxDefaultValidator, "button");
        button->SetFont(buttonFont);
        return button;
    };
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxGridSizer(2, 3, 2, 2);
    struct Command
    {
        const char* label;
        void (MyAdvancedPanel::*handler)(wxCommandEvent&);
        bool opensModal = false; // a file dialog or a menu: never inside a camera's wait
    };
    // The order here is the order in the grid, three to a row. Each entry carries its handler and
    // whether that handler opens a dialog or a menu.
    for (const Command& command :
         {Command{"READ PRESET", &MyAdvancedPanel::OnReadPreset},
          Command{"SAVE PRESET", &MyAdvancedPanel::OnSavePreset, true},
          Command{"OPEN PRESET", &MyAdvancedPanel::OnOpenPreset, true},
          Command{"COPY TO", &MyAdvancedPanel::OnCopyTo, true}, Command{"SNAP", &MyAdvancedPanel::OnSnap},
          Command{"COMPARE", &MyAdvancedPanel::OnCompare, true}})
    {
        MyButton* button = makeButton(command.label, wxSize(130, 26), 0);
        // Handlers that open something modal are bound through BindAsking, the others directly. A
        // new command that shows a dialog or menu needs its flag set here.
        if (command.opensModal)
            OperatorBoxes::BindAsking(*button, *this, command.handler);
        else
            button->Bind(wxEVT_BUTTON, command.handler, this);
        buttons->Add(button, 0, wxALL, 4);
    }
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    m_pPocketSquare = makeButton("POCKET SQUARE", wxSize(410, 24), wxBU_BOTTOM);
    m_pPocketSquare->SetIcon(artwork::Load(kClosedChevron));
    m_pPocketSquare->Bind(wxEVT_BUTTON, &MyAdvancedPanel::OnPocketSquare, this);
    sizer->Add(m_pPocketSquare, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    m_pKeypad = new MyKeypad(this, wxSize(412, 180));
    m_pKeypad->SetFont(buttonFont);
    sizer->Add(m_pKeypad, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    // The only item with proportion 1, so the holder takes the height the others leave and gives
    // it up when the keypad is shown.
    sizer->Add(m_pHolder, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(0, 10, 0, wxALL, 1);
    SetSizer(sizer);
    Layout();
    FitInside();
    Refresh();
}

MyButton* MyAdvancedPanel::Button(const wxString& label) const
{
    // Looks at direct children only and returns the first button whose label matches exactly, or
    // null. Changing a button's label therefore also changes what finds it.
    for (wxWindow* child : GetChildren())
        if (auto* button = dynamic_cast<MyButton*>(child); button && button->GetLabel() == label)
            return button;
    return nullptr;
}

void MyAdvancedPanel::Attach(int column, CameraInfo* slot, CameraControl* control, MyImagePanel* tile)
{
    m_column = column;
    m_pTile = tile;
    // The holder is attached first, because the keypad gets what the holder then reports as live
    // and not the slot itself. With no live record the keypad's camera is null and its address
    // empty, and the whole column is disabled.
    m_pHolder->Attach(slot, control);
    CameraInfo* live = m_pHolder->LiveRecord();
    m_pKeypad->m_pCamera = live;
    m_pKeypad->m_address = live ? live->m_address : wxString();
    m_pKeypad->m_pControl = control;
    Enable(live != nullptr);
}

// Shows the notice itself, so a caller only has to return on false. A missing camera is reported
// before an unidentified one, and with needIdentified false only the first is checked.
bool MyAdvancedPanel::CheckCamera(bool needIdentified) const
{
    const CameraInfo* live = m_pHolder->LiveRecord();
    if (!live)
    {
        Notice("No camera connected.");
        return false;
    }
    if (needIdentified && !live->m_identified)
    {
        Notice("VISCA is not supported.");
        return false;
    }
    return true;
}

void MyAdvancedPanel::OnPaint(wxPaintEvent& event)
{
    // Nothing is drawn, but a paint handler must still create its paint DC.
    wxPaintDC dc(this);
    event.Skip();
}

void MyAdvancedPanel::OnSize(wxSizeEvent& event)
{
    Refresh();
    Update();
    event.Skip();
}

void MyAdvancedPanel::OnPocketSquare(wxCommandEvent& event)
{
    // Showing or hiding the keypad changes the layout of this column and of the window. Freeze
    // holds back drawing until both are done, so the steps in between are not seen.
    Freeze();
    // The state after this click: true when the keypad was hidden until now. Colour and chevron
    // follow it.
    const bool open = !m_pKeypad->IsShown();
    m_pKeypad->Show(open);
    m_pPocketSquare->SetBackgroundColour(open ? palette::kPocketSquareOpen : palette::kLightGrey);
    m_pPocketSquare->SetIcon(artwork::Load(open ? kOpenChevron : kClosedChevron));
    m_pPocketSquare->Refresh();
    Layout();
    m_pWindow->Layout();
    Thaw();
    event.Skip();
}

void MyAdvancedPanel::OnReadPreset(wxCommandEvent&)
{
    if (CheckCamera(true))
        m_pHolder->ReadFromCamera();
}

void MyAdvancedPanel::OnSavePreset(wxCommandEvent&)
{
    if (!CheckCamera(true))
        return;
    // WritePresetFile takes its values from the record in memory and does not ask the camera, so
    // the read comes before the dialog.
    m_pHolder->ReadFromCamera();
    wxFileDialog dialog(this, _("Save a preset?"), "", "", _(kPresetWildcard), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // Cancelling ends the command without a notice, and no file is written.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The writer leaves an existing file as it was when it fails.
    int error = 0;
    if (!WritePresetFile(*m_pHolder->LiveRecord(), dialog.GetPath(), &error))
        Notice(wxString::Format("The preset could not be saved to %s: %s.", dialog.GetPath(),
                                wxSysErrorMsgStr(static_cast<unsigned long>(error))));
}

void MyAdvancedPanel::OnOpenPreset(wxCommandEvent&)
{
    if (!CheckCamera(true))
        return;
    m_pHolder->ReadFromCamera();
    wxFileDialog dialog(this, _("Open Preset File?"), "", "", _(kPresetWildcard), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The file is read into a record of its own, so one that turns out to be invalid leaves the
    // column's live record untouched.
    CameraInfo scratch;
    const PresetReadResult read = ReadPresetFile(dialog.GetPath(), scratch);
    // Tested before the general check so that a file that cannot be opened gets its own wording
    // and is not called an invalid preset.
    if (read.problem == PresetProblem::CannotOpen)
    {
        Notice(wxString::Format("The preset file %s cannot be opened: %s.", dialog.GetPath(), read.Describe()));
        return;
    }
    if (!read.Ok())
    {
        Notice(wxString::Format("%s is not a valid preset file: %s.", dialog.GetPath(), read.Describe()));
        return;
    }
    // An empty text means no setting was missed, and then nothing is shown.
    const wxString shortfall = ApplyHere(scratch);
    if (!shortfall.empty())
        Notice(shortfall);
}

wxString MyAdvancedPanel::Name() const
{
    // Columns count from 0 in the code and from 1 for the operator: m_column 2 reads "Column 3".
    // Without a live record the brackets stay empty.
    const CameraInfo* live = m_pHolder->LiveRecord();
    return wxString::Format("Column %d (%s)", m_column + 1, live ? CameraAddressOf(*live) : wxString());
}

wxString MyAdvancedPanel::ApplyHere(const CameraInfo& record)
{
    // Named before the apply: a camera released meanwhile takes its address along.
    const wxString name = Name();
    // The window is disabled during the apply, so clicks in any column cannot start something else
    // while the commands go out. It has to be enabled again before the result is worked out, as
    // there are several returns below.
    m_pWindow->Disable();
    const ApplyResult applied = m_pHolder->ApplyToCamera(record);
    m_pWindow->Enable();
    // Missed covers commands sent without success and those not sent at all; the total is sent
    // plus not sent. With 30 sent, 2 of them missed, and 10 not sent, the notice says 12 of 40.
    const int missed = applied.commandsMissed + applied.commandsNotSent;
    const int settings = applied.commandsSent + applied.commandsNotSent;
    if (missed == 0)
        return wxString();
    // Chooses only the wording; the numbers are the same in both sentences.
    if (applied.stoppedAnswering)
        return wxString::Format("%s stopped answering: it missed %d of %d settings.", name, missed, settings);
    return wxString::Format("%s missed %d of %d settings.", name, missed, settings);
}

wxString MyAdvancedPanel::CopyInto(MyAdvancedPanel* target, const CameraInfo& record)
{
    // A column without a camera counts as nothing to do and returns the empty text, so copying to
    // all columns passes over it without a notice.
    if (!target->Holder()->LiveRecord())
        return wxString();
    // Named before the read: a camera released meanwhile takes its address along.
    const wxString name = target->Name();
    // A camera that does not answer would only wait out every row's time-out.
    if (!target->Holder()->ReadFromCamera())
        return name + " could not be read: nothing was copied to it.";
    // Runs on the target, so its camera gets the settings and the returned sentence names its
    // column.
    return target->ApplyHere(record);
}

void MyAdvancedPanel::PopUpColumns(bool withAll, void (MyAdvancedPanel::*chosen)(wxCommandEvent&))
{
    wxMenu menu;
    // The column's own number is left out. With four columns, the one with m_column 1 offers 1, 3
    // and 4, and "ALL" when asked for.
    for (int column = 0; column < MyAdvancedWindow::kColumnCount; ++column)
        if (column != m_column)
            menu.Append(column + 1, wxString::Format("%d", column + 1), "");
    if (withAll)
        menu.Append(ALL_COLUMNS_ITEM, "ALL", "");
    // The menu is a local variable and the chosen handler reads its label, so the choice has to be
    // handled before PopUp returns.
    menu.Bind(wxEVT_MENU, chosen, this);
    OperatorBoxes::PopUp(*this, menu);
}

void MyAdvancedPanel::OnCopyTo(wxCommandEvent&)
{
    if (CheckCamera(true))
        PopUpColumns(true, &MyAdvancedPanel::OnCopyToMenu);
}

void MyAdvancedPanel::OnCopyToMenu(wxCommandEvent& event)
{
    const long n = ChosenNumber(event);
    // Applied as it stands in memory, once it holds the camera's settings: a
    // record only identified since its camera came would give the targets
    // values this camera never held.
    const CameraInfo& source = *m_pHolder->LiveRecord();
    const wxString name = Name();
    // Asks the camera only if its settings have not been read yet. If that read fails, the copy
    // stops before any target is touched.
    if (!source.m_settingsRead && !m_pHolder->ReadFromCamera())
    {
        Notice(name + " could not be read: nothing was copied from it.");
        return;
    }
    // Holds one sentence for each column that fell short. They are joined with line breaks, and
    // the '\0' turns off wxJoin's escaping so the texts appear as they are.
    wxArrayString shortfalls;
    const auto copyTo = [&](int column) {
        const wxString shortfall = CopyInto(m_pWindow->Column(column), source);
        if (!shortfall.empty())
            shortfalls.Add(shortfall);
    };
    // A number in range is one column: "3" is index 2. Anything else, including the 0 that "ALL"
    // gives, goes to every column but this one, one after the other.
    if (n >= 1 && n <= MyAdvancedWindow::kColumnCount)
        copyTo(static_cast<int>(n - 1));
    else
        for (int column = 0; column < MyAdvancedWindow::kColumnCount; ++column)
            if (column != m_column)
                copyTo(column);
    // One notice after the whole copy, naming every column it left short.
    if (!shortfalls.empty())
        Notice(wxJoin(shortfalls, '\n', '\0'));
}

void MyAdvancedPanel::OnCompare(wxCommandEvent&)
{
    if (!CheckCamera(true))
        return;
    // The button works as a switch: while this column is comparing, a press ends the compare and
    // no menu opens.
    if (m_pHolder->IsComparing())
    {
        m_pHolder->EndCompare();
        return;
    }
    PopUpColumns(false, &MyAdvancedPanel::OnCompareMenu);
}

void MyAdvancedPanel::OnCompareMenu(wxCommandEvent& event)
{
    const long n = ChosenNumber(event);
    // The compare menu has no "ALL", so 0 means no usable item here and is ignored, unlike in
    // OnCopyToMenu.
    if (n < 1 || n > MyAdvancedWindow::kColumnCount)
        return;
    // The compare is started on the chosen column's holder, which is given this column's record
    // and holder as the other side.
    m_pWindow->Column(static_cast<int>(n - 1))->Holder()->Compare(*m_pHolder->LiveRecord(), m_pHolder);
}

void MyAdvancedPanel::OnSnap(wxCommandEvent&)
{
    // A snapshot needs a connected camera but not an identified one, so VISCA support is not asked
    // for.
    if (!CheckCamera(false))
        return;
    // A second press hides the picture again; the next one takes a new picture from the tile.
    if (m_pSnap->IsShown())
    {
        m_pSnap->Hide();
        return;
    }
    m_pSnap->SetPicture(m_pTile);
    // Screen coordinates of the tile's top left corner. A tile at (100, 200) puts the picture at
    // (140, 240), in the tile's size; both are set before Show so it does not appear at its former
    // place first.
    const wxPoint at = m_pTile->GetScreenPosition();
    m_pSnap->PlaceAt(at + wxPoint(40, 40));
    m_pSnap->SetSize(m_pTile->GetSize());
    m_pSnap->Show();
}
