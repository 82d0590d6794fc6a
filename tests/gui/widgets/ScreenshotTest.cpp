// Pictures for a reviewer: the widgets, bars and artwork as they are drawn,
// saved under screenshots/ in the build directory.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "Layout/Frame/MyInfoDialog.h"
#include "Layout/Frame/MyTitlebar.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MySlider.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

// The default face of the buttons that Button builds. SAVE and REVERT use it the other way round,
// as the text colour on a lighter face.
const wxColour kFace(11, 11, 11);
const wxColour kText(120, 120, 120);
const wxColour kPressed(190, 190, 190);

void Caption(wxWindow* parent, const wxString& text, const wxPoint& pos)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text, pos);
    label->SetForegroundColour(wxColour(220, 220, 220));
}

// The parent window owns the button, so callers keep the pointer just to change its state. Face
// and text can be replaced per call, while the pressed colour stays kPressed.
MyButton* Button(wxWindow* parent, const wxString& label, const wxPoint& pos, const wxSize& size = wxSize(74, 20),
                 const wxColour& face = kFace, const wxColour& text = kText)
{
    return new MyButton(parent, wxID_ANY, label, pos, size, 0, false, face, text, kPressed);
}

// Puts the states side by side on one panel and saves a single picture. No pixels are compared:
// the test fails if the picture cannot be saved, and judging it is left to the eye. Pressed and
// disabled are set by calls, while hover needs the pointer and so waits until the frame is on
// screen.
TEST(WidgetScreenshot, ButtonsAndSlidersInEachState)
{
    auto* frame = new TestFrame(wxPoint(20, 20), wxSize(760, 330));
    auto* panel = new Recorder(frame);

    Caption(panel, "MyButton: normal, pressed, hover, disabled, disabled pressed", wxPoint(10, 8));
    Button(panel, "NORMAL", wxPoint(10, 28));
    Button(panel, "PRESSED", wxPoint(94, 28))->Select();
    MyButton* hovered = Button(panel, "HOVER", wxPoint(178, 28));
    Button(panel, "DISABLED", wxPoint(262, 28))->Disable();
    MyButton* disabledPressed = Button(panel, "DIS. PRS.", wxPoint(346, 28));
    // Toggled first and then disabled, so that one button carries both states.
    disabledPressed->Toggle();
    disabledPressed->Disable();

    Caption(panel, "A radio group of four (PICTURE selected) and a SAVE / REVERT pair", wxPoint(10, 58));
    const char* tabs[] = {"BASIC", "PICTURE", "COLOR", "ADVANCED"};
    MyButton* group[4];
    for (int i = 0; i < 4; ++i)
        group[i] = Button(panel, tabs[i], wxPoint(10 + 84 * i, 78));
    // A second loop, because each button is handed the other three and all four must exist by
    // then. The remainders wrap round: for i = 3 the others are 0, 1 and 2.
    for (int i = 0; i < 4; ++i)
        group[i]->AddToGroup(group[(i + 1) % 4], group[(i + 2) % 4], group[(i + 3) % 4]);
    group[1]->Select();
    Button(panel, "SAVE", wxPoint(360, 78), wxSize(74, 20), wxColour(120, 120, 120), kFace);
    Button(panel, "REVERT", wxPoint(444, 78), wxSize(74, 20), wxColour(120, 120, 120), kFace);

    Caption(panel, "Icon buttons (closed and open bar) and camera-menu keys showing their images", wxPoint(10, 108));
    MyButton* closed = Button(panel, "POCKET SQUARE", wxPoint(10, 128), wxSize(240, 24), wxColour(160, 160, 160), kFace);
    closed->SetIcon(artwork::Load("chevron-down.png"));
    MyButton* open = Button(panel, "POCKET SQUARE", wxPoint(260, 128), wxSize(240, 24), wxColour(16, 16, 16),
                            wxColour(232, 232, 232));
    open->SetIcon(artwork::Load("chevron-up.png"));
    const char* keys[] = {"up", "left", "enter", "right", "down", "back"};
    for (int i = 0; i < 6; ++i)
    {
        // Alternates two faces: up, enter and down (0, 2 and 4) get kFace, while left, right and
        // back get the lighter grey.
        const bool panelKeypad = i % 2 == 0;
        MyButton* key = Button(panel, "", wxPoint(10 + 62 * i, 162), wxSize(56, 44),
                               panelKeypad ? kFace : wxColour(120, 120, 120), kText);
        key->SetBitmap(artwork::Load(wxString::Format("keypad-%s.png", keys[i])));
    }

    Caption(panel, "MySlider: 0, 10 and 20 of 0..20, disabled at 10, centre-return at rest, 100 of 0..255",
            wxPoint(10, 216));
    const wxColour thumbs[] = {wxColour(230, 70, 60), wxColour(70, 190, 90), wxColour(70, 130, 240)};
    // Values 0, 10 and 20 at x 10, 122 and 234. The disabled slider that follows continues the
    // step of 112 at x 346.
    for (int i = 0; i < 3; ++i)
        new MySlider(panel, 100 + i, i * 10, 0, 20, wxPoint(10 + 112 * i, 236), wxSize(102, 20), thumbs[i],
                     wxColour(36, 36, 36));
    auto* disabled = new MySlider(panel, 103, 10, 0, 20, wxPoint(346, 236), wxSize(102, 20), thumbs[0],
                                  wxColour(36, 36, 36));
    disabled->Disable();
    // A minimum and maximum of -1 ask for the centre-return form, which starts at 1 whatever value
    // it is given, so the 0 here has no effect.
    new MySlider(panel, 104, 0, -1, -1, wxPoint(458, 236), wxSize(88, 20), thumbs[1], wxColour(36, 36, 36));
    new MySlider(panel, 105, 100, 0, 255, wxPoint(556, 236), wxSize(102, 20), thumbs[2], wxColour(36, 36, 36));

    ShowOnScreen(frame);
    PointerTo(hovered, wxPoint(30, 10));
    EXPECT_FALSE(gui::SaveScreenshot(frame, "widgets-states").empty());
    frame->Destroy();
}

class BarScreenshot : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame(wxPoint(20, 20), wxSize(1000, 120));
        m_title = new MyTitlebar(m_frame, m_frame, wxSize(-1, 30));
        m_tools = new MyToolbar(m_frame, wxSize(-1, 24));
        m_frame->SetBackgroundColour(wxColour(128, 128, 128));
        ShowBarsAtTop(m_frame, {m_title, m_tools});
        // The frame starts at (20, 20) and is 120 high, so a pointer at y 700 is well below the
        // bars and no button shows its hover look in the pictures taken at rest.
        PointerToScreen(wxPoint(900, 700));
    }
    void TearDown() override { m_frame->Destroy(); }

    void Shoot(wxWindow* window, const char* name) { EXPECT_FALSE(gui::SaveScreenshot(window, name).empty()) << name; }

    // The button under the pointer (hover), then held down (pressed), then let go elsewhere.
    void HoverAndPress(wxWindow* bar, wxWindow* button, const char* hoverName, const char* pressedName)
    {
        PointerTo(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        Shoot(bar, hoverName);
        LeftDown();
        Shoot(bar, pressedName);
        // The pointer moves off before the button is let go, so the press does not end as a click
        // on the bar's button. It also returns to the place SetUp chose, ready for the next
        // picture.
        PointerToScreen(wxPoint(900, 700));
        LeftUp();
    }

    TestFrame* m_frame = nullptr;
    MyTitlebar* m_title = nullptr;
    MyToolbar* m_tools = nullptr;
};

TEST_F(BarScreenshot, TitleBarAtRestHoverAndPressed)
{
    Shoot(m_title, "titlebar");
    HoverAndPress(m_title, m_title->GetCloseButton(), "titlebar-close-hover", "titlebar-close-pressed");
    HoverAndPress(m_title, m_title->GetMaximizeButton(), "titlebar-maximize-hover", "titlebar-maximize-pressed");
}

TEST_F(BarScreenshot, ToolBarAtStartHoverPressedAndAllEnabled)
{
    Shoot(m_tools, "toolbar-start");
    HoverAndPress(m_tools, m_tools->m_pRescanButton, "toolbar-rescan-hover", "toolbar-rescan-pressed");
    m_tools->m_pHighToggle->SetValue(true);
    // Enables the children directly, whatever state the toolbar gave them, so that none is left in
    // its disabled look.
    for (wxWindow* child : m_tools->GetChildren())
        child->Enable();
    Shoot(m_tools, "toolbar-all-enabled-high-on");
}

// Every embedded image, large enough to judge, on the grounds it is used on.
class ArtworkSheet : public wxPanel
{
public:
    explicit ArtworkSheet(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        Bind(wxEVT_PAINT, &ArtworkSheet::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        // The scale is counted in halves to stay in whole numbers: 3 / 2 is one and a half times,
        // and a cell is 48 * 3 / 2 = 72 pixels.
        const int scale = 3, cell = 48 * scale / 2;
        for (std::size_t i = 0; i < artwork::Count(); ++i)
        {
            const wxString name = artwork::NameAt(i);
            const wxColour ground = name.StartsWith("toolbar") ? wxColour(120, 120, 120)
                                    : name.StartsWith("titlebar") ? wxColour(15, 15, 15)
                                    : name == "chevron-down.png" ? wxColour(160, 160, 160)
                                                                 : wxColour(36, 36, 36);
            // Nine cells to a row with gaps of 8, so a step of 80: image 10 lands in the second
            // column of the second row, at (88, 88).
            const int x = static_cast<int>(i % 9) * (cell + 8) + 8, y = static_cast<int>(i / 9) * (cell + 8) + 8;
            dc.SetBrush(wxBrush(ground));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(x, y, cell, cell);
            wxImage image = artwork::Load(name).ConvertToImage();
            // Nearest-neighbour scaling repeats pixels instead of blending them, so edges stay
            // hard. An image 24 wide becomes 36 and is drawn 18 pixels into its cell.
            image.Rescale(image.GetWidth() * scale / 2, image.GetHeight() * scale / 2, wxIMAGE_QUALITY_NEAREST);
            dc.DrawBitmap(wxBitmap(image), x + (cell - image.GetWidth()) / 2, y + (cell - image.GetHeight()) / 2, true);
        }
    }
};

TEST(WidgetScreenshot, EveryImageOfTheArtwork)
{
    // Sized for nine columns and six rows of the 80-pixel step in OnPaint, which is 54 images. A
    // larger cell or more images need a larger frame, or the last ones fall outside the picture.
    auto* frame = new TestFrame(wxPoint(10, 10), wxSize(9 * 80 + 8, 6 * 80 + 8));
    auto* sheet = new ArtworkSheet(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(sheet, 1, wxEXPAND);
    frame->SetSizer(sizer);
    ShowOnScreen(frame);
    EXPECT_FALSE(gui::SaveScreenshot(frame, "artwork").empty());
    frame->Destroy();
}

TEST(WidgetScreenshot, TheAboutBox)
{
    auto* frame = new TestFrame;
    ShowOnScreen(frame);
    auto* about = new MyInfoDialog(frame, "Info", wxDefaultPosition, wxSize(300, 300));
    ShowOnScreen(about);
    EXPECT_FALSE(gui::SaveScreenshot(about, "about-box").empty());
    // The frame is the dialog's parent, so the dialog goes first.
    about->Destroy();
    frame->Destroy();
}

} // namespace
