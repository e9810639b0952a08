// The cases of the GUI program share one process and one display: each starts on the display as a
// process finds it, whatever the case before it did. The two cases run in this order, in one process.
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

// What a case may leave: the server's keyboard focus given to a window of its own (once that window
// is gone, the server gives it to the screen's root), the pointer in a corner, a key held down.
TEST(FreshScreen, ACaseLeavesTheFocusThePointerAndAKeyWhereItLeftThem) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Left behind", wxPoint(0, 0), wxSize(240, 160));
    ASSERT_TRUE(ShowAndWait(frame, true)) << "the frame never got the focus";
    ASSERT_TRUE(MovePointerTo(frame->ClientToScreen(wxPoint(5, 5))));
    wxUIActionSimulator keys;
    ASSERT_TRUE(keys.KeyDown(WXK_SHIFT));
    EXPECT_TRUE(PumpUntil([] { return wxGetKeyState(WXK_SHIFT); }));
}

// A dialog shown without a parent takes the keys by itself, as it does in a process of its own
// (with no window manager, the server gives the keys to the window under the pointer).
TEST(FreshScreen, TheNextCaseStartsOnTheDisplayAsAProcessFindsIt) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(wxGetMousePosition(), wxPoint(screen.width / 2, screen.height / 2));
    EXPECT_FALSE(wxGetKeyState(WXK_SHIFT));
    wxDialog dialog(nullptr, wxID_ANY, "Fresh");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Border());
    dialog.SetSizerAndFit(sizer);
    dialog.Centre(); // where the program's dialogs show
    const int rc = RunModal(dialog, [&dialog] {
        ASSERT_TRUE(PumpUntil([&dialog] { return ReadyForKeys(&dialog); })) << "the dialog never got the focus";
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
    });
    EXPECT_EQ(rc, wxID_OK);
}

} // namespace
