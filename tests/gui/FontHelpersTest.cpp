#include "common/gui/FontHelpers.h"

#include "tests/support/gui/WxTesting.h"

#include <memory>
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
    EXPECT_EQ(inner->setCount, 1);
}

TEST(FontHelpers, SizerTreeGetsTheFontOnWindowsAndStaticBoxes) {
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "t"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(frame.get(), wxID_ANY, "Balances");
    auto* boxSizer = new wxStaticBoxSizer(wxVERTICAL, frame.get(), "Box");
    auto* inBox = new wxStaticText(boxSizer->GetStaticBox(), wxID_ANY, "Inside");
    boxSizer->Add(inBox);
    top->Add(label);
    top->AddSpacer(5);
    top->Add(boxSizer);
    frame->SetSizer(top);
    wxFont font(wxFontInfo(17));
    ApplyFontToSizer(top, font);
    EXPECT_EQ(label->GetFont(), font);
    EXPECT_EQ(boxSizer->GetStaticBox()->GetFont(), font);
    EXPECT_EQ(inBox->GetFont(), font);
}

TEST(FontHelpers, EndModalOkEndsWithOk) {
    class OkDialog : public wxDialog {
    public:
        OkDialog() : wxDialog(nullptr, wxID_ANY, "d") {}
        int ShowModal() override {
            CallAfter([this] { EndModalOk(this); });
            return wxDialog::ShowModal();
        }
    };
    OkDialog dlg;
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
}

} // namespace
