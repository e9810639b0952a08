/*
 * Drives the letter picker through its modal loop with synthetic mouse clicks and checks the code
 * it returns. PickAt builds a picker and RunModal runs ClickAt inside it, so the handler's result
 * comes back as the modal return value. Expected values are character codes, with 0 for a close
 * without a click.
 */
#include "common/gui/Lettres.h"

#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/WxTesting.h"

namespace {

// A left click on the grid panel at (x, y), as the mouse would send it.
void ClickAt(Lettres& picker, int x, int y) {
    wxWindow* panel = nullptr;
    for (wxWindow* child : picker.GetChildren())
        if (wxDynamicCast(child, wxPanel)) panel = child;
    // A fatal assertion leaves only this helper, before the null panel is used.
    ASSERT_NE(panel, nullptr);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, y));
    down.SetEventObject(panel);
    // Handled synchronously, so the click has taken effect when ClickAt returns.
    panel->GetEventHandler()->ProcessEvent(down);
}

int PickAt(int x, int y) {
    Lettres picker(nullptr, "", wxPoint(100, 100));
    return RunModal(picker, [&] { ClickAt(picker, x, y); });
}

TEST(Lettres, ClickGivesTheCellsCharacter) {
    Lettres picker(nullptr, "", wxPoint(100, 100));
    EXPECT_EQ(picker.GetClientSize(), wxSize(180, 60));
    const int code = RunModal(picker, [&] {
        SaveScreenshotIfAsked("letter-picker");
        ClickAt(picker, 0, 0);
    });
    EXPECT_EQ(code, 65);

    // Nine 20-pixel columns by three rows: (163, 23) is column 8, row 1, so index 1 * 9 + 8 = 17,
    // 'R'.
    const struct {
        int x, y, code;
    } cases[] = {
        {8 * 20 + 3, 1 * 20 + 3, 'R'},
        {179, 59, ' '}, // the crossed blank cell
        {39, 0, 'B'},   // the line between tiles belongs to the cell on its left
        {40, 0, 'C'},
        {10, 20, 'J'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickAt(c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(Lettres, ClosingWithoutAClickGivesZero) {
    EXPECT_EQ(PickAt(0, 0), 65);
    Lettres picker(nullptr, "", wxPoint(100, 100));
    EXPECT_EQ(RunModal(picker, [&] { picker.Close(); }), 0);
}

TEST(Lettres, GridSizeDoesNotFollowTheApplicationFont) {
    Lettres picker;
    InitLetterGridGlobals();
    // Set before the panel is created, so a grid sized from the font would miss 180 by 60.
    picker.SetFont(wxFont(wxFontInfo(30)));
    picker.SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    ASSERT_TRUE(picker.Create(nullptr, wxID_ANY, "", wxPoint(50, 50), wxDefaultSize, wxCLOSE_BOX, "dialog"));
    picker.CreateLetterPanel();
    EXPECT_EQ(picker.GetClientSize(), wxSize(180, 60));
    EXPECT_EQ(RunModal(picker, [&] { ClickAt(picker, 170, 5); }), 'I');
}

} // namespace
