/*
 * Builds and runs the camera properties panel: an info text, a keypad, four tab buttons and a book
 * with one settings page per tab. The panel owns the camera control, which has to exist before the
 * keypad and the pages and is destroyed after them. A tab click goes through ShowPage, which
 * brings the page into view, reads that page's block of settings from the current camera and hands
 * the record to the page. Only one such read runs at a time, tracked by m_pReadingTab.
 */
#include "Layout/Properties/MyProperties.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "Camera/BlockReads.h"
#include "Common/Log.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Pages/MyTabAdvanced.h"
#include "Layout/Pages/MyTabBasic.h"
#include "Layout/Pages/MyTabColor.h"
#include "Layout/Pages/MyTabPreset.h"
#include "Layout/Widgets/ControlHolder.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// Read-only is just the starting state: EnableControls switches the box's editing on and off
// later.
constexpr long kInfoStyle = wxBORDER_NONE | wxTE_CENTRE | wxTE_RICH | wxTE_MULTILINE | wxTE_READONLY;

// A missing face is only logged: the caller still gets a 10 point font to draw with.
wxFont KeypadFont()
{
    wxFont font(wxFontInfo(10));
    if (!font.SetFaceName("Montserrat"))
        PostLogMessage("Failed to use private font.");
    else if (!font.IsOk())
        PostLogMessage("The font should now be valid");
    return font;
}
} // namespace

MyProperties::MyProperties(wxWindow* parent, const wxSize& size, unsigned short viscaListenPort,
                           unsigned short viscaCameraPort)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL)
{
    SetBackgroundColour(palette::kMidGrey);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // Created before the controls, because the keypad's target and the pages rely on it.
    m_pControl = std::make_unique<CameraControl>(viscaListenPort, viscaCameraPort);
    CreateControls(sizer);
    // The control learns of the panel only now, when every widget it could ask the panel to change
    // has been built.
    m_pControl->SetPanel(this);
    // Only the width is held to a minimum; -1 leaves the height free.
    if (size.GetWidth() > 0)
        SetMinSize(wxSize(size.GetWidth(), -1));
    Bind(wxEVT_PAINT, &MyProperties::OnPaint, this);
}

// Without this call the children would last until the base class destructor, which runs after the
// members, the camera control and the keypad among them, are gone.
MyProperties::~MyProperties()
{
    // The pages and keys point into the camera control and the keypad: they go first.
    DestroyChildren();
}

void MyProperties::CreateControls(wxBoxSizer* sizer)
{
    m_pInfoText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 67), kInfoStyle,
                                 wxDefaultValidator, "text");
    m_pInfoText->SetFont(wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS).Bold().FaceName("Arial")));
    m_pInfoText->SetBackgroundColour(palette::kBackground);
    m_pInfoText->SetForegroundColour(palette::kLabelText);
    sizer->Add(m_pInfoText, 0, wxEXPAND | wxALL, 1);

    wxFont keypadFont = KeypadFont();
    KeypadLook look;
    // Dialog units follow the panel's font, so the keys grow with it instead of keeping a fixed
    // pixel size.
    look.keySize = ConvertDialogToPixels(wxSize(40, 20));
    look.face = palette::kNearBlack;
    look.label = palette::kMidGrey;
    look.pressed = palette::kPressed;
    look.digitFont = keypadFont;
    look.digitFont.SetPointSize(14);
    look.font = keypadFont;
    look.numberSize = wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1);
    look.numberBackground = palette::kBackground;
    look.numberText = palette::kLabelText;
    look.bankSize = wxSize(ConvertDialogToPixels(wxSize(56, 0)).x, -1);
    look.bankBackground = palette::kBackground;
    look.bankText = palette::kLabelText;
    // The keypad gets a function rather than a target, so it can ask for the current camera when
    // it needs it and follows a change of selection.
    m_pKeypad = std::make_unique<KeypadControls>(this, look, KeypadLogic::Host::Panel,
                                                 [this] { return KeypadTargetNow(); });
    sizer->Add(m_pKeypad->Grid(), 0, wxEXPAND | wxALL | wxFIXED_MINSIZE, 1);
    sizer->Add(0, 10, 0, wxALL, 2);

    CreateTabs(sizer, keypadFont);
    CreatePages(sizer);

    SetName("MyProperties");
    sizer->Fit(this);
    // The panel starts disabled and stays so until EnableControls(true) is called.
    EnableControls(false);
}

void MyProperties::CreateTabs(wxBoxSizer* sizer, const wxFont& keypadFont)
{
    wxFont tabFont = keypadFont;
    tabFont.MakeBold();
    tabFont.SetPixelSize(wxSize(7, 13));
    // Captures tabFont by reference: each tab takes the size the font has at the moment of the
    // call, and resizing the font afterwards leaves the tabs already made as they are.
    const auto makeTab = [&](const wxString& label) {
        auto* tab = new MyButton(this, wxID_ANY, label, wxDefaultPosition, wxSize(68, 30), wxBORDER_NONE, false,
                                 palette::kMidGrey, palette::kNearBlack, palette::kNearBlack, wxDefaultValidator,
                                 "button");
        tab->SetFont(tabFont);
        return tab;
    };
    m_pBasicTab = makeTab("BASIC");
    m_pPictureTab = makeTab("PICTURE");
    // The longest label alone takes the narrower face.
    tabFont.SetPixelSize(wxSize(6, 13));
    m_pAdvancedTab = makeTab("ADVANCED");
    // Back to the common width, or COLOR would take the narrow face as well.
    tabFont.SetPixelSize(wxSize(7, 13));
    m_pColorTab = makeTab("COLOR");

    m_pBasicTab->Bind(wxEVT_BUTTON, &MyProperties::OnTabBasic, this);
    m_pPictureTab->Bind(wxEVT_BUTTON, &MyProperties::OnTabPicture, this);
    m_pAdvancedTab->Bind(wxEVT_BUTTON, &MyProperties::OnTabAdvanced, this);
    m_pColorTab->Bind(wxEVT_BUTTON, &MyProperties::OnTabColor, this);
    // Each tab is told of its three siblings, so a new tab has to be added to all four calls.
    m_pBasicTab->AddToGroup(m_pPictureTab, m_pAdvancedTab, m_pColorTab);
    m_pPictureTab->AddToGroup(m_pBasicTab, m_pAdvancedTab, m_pColorTab);
    m_pAdvancedTab->AddToGroup(m_pBasicTab, m_pPictureTab, m_pColorTab);
    m_pColorTab->AddToGroup(m_pBasicTab, m_pPictureTab, m_pAdvancedTab);
    m_pBasicTab->Select();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 0);
    row->Add(m_pBasicTab, 0, wxRIGHT, 1);
    row->Add(m_pPictureTab, 0, wxLEFT | wxRIGHT, 1);
    // On screen COLOR stands before ADVANCED, while in the book Advanced is page 2 and Color page
    // 3. Positions in this row are therefore no page indices.
    row->Add(m_pColorTab, 0, wxLEFT | wxRIGHT, 1);
    row->Add(m_pAdvancedTab, 0, wxLEFT | wxRIGHT, 1);
}

void MyProperties::CreatePages(wxBoxSizer* sizer)
{
    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bookSizer, 1, wxEXPAND | wxALL, 0);
    m_pSimpleBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pSimpleBook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    m_pSimpleBook->SetName("m_pSimpleBook");
    const wxString texts[kPageCount] = {"Basic", "Preset", "Advanced", "Color"};
    // Pages are added in index order, which keeps m_pPages and the book's selection in step;
    // CurrentPage and ShowPage use one index for both. The pages are children of the book, which
    // destroys them.
    for (int index = 0; index < kPageCount; ++index)
    {
        MyControlTabBase* page = nullptr;
        if (index == kPageBasic)
            page = new MyTabBasic(m_pSimpleBook, this);
        else if (index == kPagePicture)
            page = new MyTabPreset(m_pSimpleBook, this);
        else if (index == kPageAdvanced)
            page = new MyTabAdvanced(m_pSimpleBook, this);
        else
            page = new MyTabColor(m_pSimpleBook, this);
        m_pPages[index] = page;
        m_pSimpleBook->AddPage(page, texts[index], index == kPageBasic);
    }
    bookSizer->Add(m_pSimpleBook, 1, wxEXPAND | wxALL, 0);
}

// Null while the book has no page selected, so callers have to check.
MyControlTabBase* MyProperties::CurrentPage() const
{
    const int shown = m_pSimpleBook->GetSelection();
    return shown == wxNOT_FOUND ? nullptr : m_pPages[shown];
}

// Built anew on each call from the control's current camera. The sender is a borrowed pointer that
// stays owned by the panel.
KeypadTarget MyProperties::KeypadTargetNow()
{
    KeypadTarget target;
    target.sender = m_pControl.get();
    target.camera = m_pControl->Current();
    return target;
}

void MyProperties::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    event.Skip();
}

void MyProperties::ShowCameraInfo(const wxString& text)
{
    // The default style colours only text written after it is set, so the order is clear, set the
    // style, write.
    m_pInfoText->Clear();
    m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    m_pInfoText->WriteText(text);
}

// Switching off also empties the info text; switching on leaves it empty until ShowCameraInfo
// writes to it.
void MyProperties::EnableControls(bool on)
{
    m_pInfoText->SetEditable(on);
    if (on)
        m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    else
        m_pInfoText->Clear();
    m_pKeypad->EnableAll(on);
    for (MyButton* tab : {m_pBasicTab, m_pPictureTab, m_pAdvancedTab, m_pColorTab})
        tab->Enable(on);
    m_pSimpleBook->Enable(on);
}

// Brings the BASIC page and its tab forward without reading the camera, unlike ShowPage, and
// returns the page so that the caller can hand it a record.
CameraPage* MyProperties::ShowBasicPage()
{
    m_pBasicTab->Select();
    m_pSimpleBook->SetSelection(kPageBasic);
    return m_pPages[kPageBasic];
}

// wxWidgets counts these calls, so each BeginBusy needs its own EndBusy before the normal cursor
// returns.
void MyProperties::BeginBusy()
{
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
}

void MyProperties::EndBusy()
{
    wxEndBusyCursor();
}

// Freezes nest: the panel draws again only after as many ThawPanel calls, which lets this overlap
// with the update lock in ShowPage.
void MyProperties::FreezePanel()
{
    Freeze();
}

void MyProperties::ThawPanel()
{
    Thaw();
}

void MyProperties::OnTabBasic(wxCommandEvent&)
{
    // Without a camera to read, BASIC keeps the page shown.
    if (m_pControl->Current().Record() == nullptr || m_pControl->Current().Transport() == nullptr)
        return;
    ShowPage(kPageBasic);
}

void MyProperties::OnTabPicture(wxCommandEvent&)
{
    ShowPage(kPagePicture);
}

void MyProperties::OnTabAdvanced(wxCommandEvent&)
{
    ShowPage(kPageAdvanced);
}

void MyProperties::OnTabColor(wxCommandEvent&)
{
    ShowPage(kPageColor);
}

// Reads the page in view again. As the page does not change, ShowPage leaves a held jog alone.
void MyProperties::ReadShownPage()
{
    const int shown = m_pSimpleBook->GetSelection();
    if (shown != wxNOT_FOUND)
        ShowPage(shown);
}

void MyProperties::ShowPage(int index)
{
    // Both tables are indexed by page, not by the tabs' order on screen: index 2 gives
    // InquireAdvancedBlock and the ADVANCED tab. A new page needs its entry at the same place in
    // each.
    static constexpr BlockRead kReads[kPageCount] = {
        &InquireBasicBlock, &InquirePictureBlock, &InquireAdvancedBlock, &InquireColorBlock};
    MyButton* const tabs[kPageCount] = {m_pBasicTab, m_pPictureTab, m_pAdvancedTab, m_pColorTab};
    MyButton* const tab = tabs[index];
    const BlockRead read = kReads[index];
    // A tab clicked while another page is being read: that page stays.
    if (m_pReadingTab != nullptr)
    {
        // The click has already moved the highlight, so it is put back. If COLOR is clicked while
        // PICTURE is being read, PICTURE is selected again and no second read starts inside the
        // first.
        m_pReadingTab->Select();
        return;
    }
    // The cursor and the update lock are undone by their destructors, so each return below
    // restores both. They come after the check above, which leaves without touching either.
    wxBusyCursor busy(wxHOURGLASS_CURSOR);
    wxWindowUpdateLocker frozen(this);
    // A jog held on the page going out of sight gets no release of its own.
    if (wxWindow* shown = m_pSimpleBook->GetCurrentPage(); shown && m_pSimpleBook->GetSelection() != index)
        ControlHolder::ReleaseAllIn(*shown);
    // The page shown is the one a selection hands its record to.
    m_pSimpleBook->SetSelection(index);
    MyControlTabBase* page = m_pPages[index];
    CameraInfo* record = m_pControl->Current().Record();
    // Without a camera the page is still shown; there is just nothing to read into it.
    if (record == nullptr)
        return;
    m_pReadingTab = tab;
    const bool ok = read(*m_pControl, record);
    // Cleared right after the read and before the returns below; left set, it would turn away
    // every later tab click.
    m_pReadingTab = nullptr;
    // A selection or release meanwhile made another record current.
    if (m_pControl->Current().Record() != record)
        return;
    if (!ok)
    {
        // The page may still hold the camera it showed before: it must drive
        // the selected one, with the values the program holds for it.
        PostLogMessage(wxString::Format("The camera %s at %s did not answer the read.", record->m_model,
                                        record->m_address));
        // False leaves out the refresh of the page that a successful read asks for.
        page->SetCamera(record, false);
        return;
    }
    // The values just read become the saved ones first, so the refresh that SetCamera does with
    // true already finds them in place.
    page->SetSavedValues(record);
    page->SetCamera(record, true);
    page->Refresh();
}
