/*
 * Checks the helpers that give fonts to windows, by walking either a window tree or a sizer tree,
 * together with the font comparison and the helper that ends a dialog with OK. The font cases
 * build small trees under a frame that is not shown, apply a font and read it back from the
 * windows. Child windows are made with plain new because their parent deletes them, and the frame
 * itself is held by a unique_ptr.
 */
#include "common/gui/FontHelpers.h"

#include "tests/support/gui/WxTesting.h"

#include <memory>
#include <utility>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/statbox.h>

namespace {

// Counts SetFont calls that reach the window.
class CountingPanel : public wxPanel {
public:
    explicit CountingPanel(wxWindow* parent) : wxPanel(parent) {}
    bool SetFont(const wxFont& f) override {
        ++setCount;
        return wxPanel::SetFont(f);
    }
    // Counts only from here on: while the wxPanel base is being constructed, virtual calls do not
    // reach the override above.
    int setCount = 0;
};

TEST(FontHelpers, AppliesToEveryDescendant) {
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "t"));
    auto* outer = new CountingPanel(frame.get());
    auto* inner = new CountingPanel(outer);
    auto* text = new wxStaticText(inner, wxID_ANY, "Amount");
    wxFont font(wxFontInfo(15).FaceName("Arial"));
    ApplyFontRecursively(frame.get(), font);
    EXPECT_EQ(outer->GetFont(), font);
    EXPECT_EQ(text->GetFont(), font);
    EXPECT_EQ(inner->setCount, 1);
    // Already in that font: not set again.
    ApplyFontRecursively(frame.get(), font);
    // An equal font set a second time would look the same through GetFont; only the count, still
    // 1, shows that the call was skipped.
    EXPECT_EQ(inner->setCount, 1);
}

// Fonts made apart: the cheap comparison answers as the toolkit's own for each difference the
// program's fonts can have.
TEST(FontHelpers, SameFontAnswersAsTheToolkitsComparison) {
    // Each font comes from its own call. Copies of one wxFont share their data, and comparing
    // those would not test fonts made apart.
    const wxFont general = GeneralFontOfSize(11);
    wxFont bold = GeneralFontOfSize(11), italic = GeneralFontOfSize(11), underlined = GeneralFontOfSize(11),
           struck = GeneralFontOfSize(11), larger = GeneralFontOfSize(11);
    bold.MakeBold();
    italic.MakeItalic();
    underlined.MakeUnderlined();
    struck.MakeStrikethrough();
    larger.SetPointSize(13);
    const std::pair<const char*, wxFont> cases[] = {
        {"the same, made apart", GeneralFontOfSize(11)},
        {"bold", bold},
        {"italic", italic},
        {"underlined", underlined},
        {"struck through", struck},
        {"larger", larger},
        {"another face", wxFont(wxFontInfo(11).FaceName("Courier New"))},
        {"another family", wxFont(wxFontInfo(11).Family(wxFONTFAMILY_ROMAN))},
        {"the toolkit's", wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)},
        {"no font", wxNullFont},
    };
    for (const auto& [what, font] : cases) {
        // Asked in both orders, because a comparison that looks at one side first could answer
        // differently when the other side is the null font.
        EXPECT_EQ(SameFont(general, font), general == font) << what;
        EXPECT_EQ(SameFont(font, general), font == general) << what;
    }
    // Fixed answers beside the table: the loop alone would also pass if both comparisons were
    // wrong in the same way.
    EXPECT_TRUE(SameFont(general, GeneralFontOfSize(11)));
    EXPECT_FALSE(SameFont(general, bold));
    EXPECT_TRUE(SameFont(wxNullFont, wxNullFont));
}

TEST(FontHelpers, SizerTreeGetsTheFontOnWindowsAndStaticBoxes) {
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "t"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(frame.get(), wxID_ANY, "Balances");
    auto* boxSizer = new wxStaticBoxSizer(wxVERTICAL, frame.get(), "Box");
    // Its parent is the static box, not the frame, while the label's parent is the frame; the
    // sizers are what links the two.
    auto* inBox = new wxStaticText(boxSizer->GetStaticBox(), wxID_ANY, "Inside");
    boxSizer->Add(inBox);
    top->Add(label);
    // A spacer item holds neither a window nor a sizer, so the walk has to pass over it.
    top->AddSpacer(5);
    top->Add(boxSizer);
    frame->SetSizer(top);
    wxFont font(wxFontInfo(17));
    ApplyFontToSizer(top, font);
    EXPECT_EQ(label->GetFont(), font);
    // The static box is not an item of a sizer; it is reached through its wxStaticBoxSizer, so it
    // needs a check of its own.
    EXPECT_EQ(boxSizer->GetStaticBox()->GetFont(), font);
    EXPECT_EQ(inBox->GetFont(), font);
}

// A check box given a larger font before the toolkit measured it again keeps room for its text in
// that font; back to a smaller font, that room goes with it, or the box around the check box would
// stay as wide as for the larger font.
TEST(FontHelpers, ACheckBoxKeepsNoRoomOfALargerFontItLeft) {
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "t"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* check = new wxCheckBox(frame.get(), wxID_ANY, "Operations of previous month");
    top->Add(check);
    frame->SetSizer(top);
    const wxFont small(wxFontInfo(10).FaceName("Arial")), large(wxFontInfo(30).FaceName("Arial"));
    ApplyFontToSizer(top, small);
    const int smallRoom = check->GetEffectiveMinSize().GetWidth();
    ApplyFontToSizer(top, large);
    const int largeRoom = check->GetEffectiveMinSize().GetWidth();
    // Stops here if the 30 point font did not widen the box by more than 50 pixels, since the last
    // check would then prove nothing.
    ASSERT_GT(largeRoom, smallRoom + 50) << "no room made for the larger text";
    ApplyFontToSizer(top, small);
    // GetMinSize gives the explicit minimum alone, without the best size that GetEffectiveMinSize
    // falls back on, so a width left over from the large font shows here.
    EXPECT_LT(check->GetMinSize().GetWidth(), largeRoom) << "the room kept for the larger font stayed";
}

TEST(FontHelpers, EndModalOkEndsWithOk) {
    class OkDialog : public wxDialog {
    public:
        OkDialog() : wxDialog(nullptr, wxID_ANY, "d") {}
        int ShowModal() override {
            // EndModal needs a running modal loop, so the call is queued and runs once ShowModal
            // has started one.
            CallAfter([this] { EndModalOk(this); });
            return wxDialog::ShowModal();
        }
    };
    OkDialog dlg;
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
}

} // namespace
