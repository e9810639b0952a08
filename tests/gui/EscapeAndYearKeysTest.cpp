// Keys a keyboard user relies on in windows without a button to close them: Escape closes the
// pending list and the report detail list, the value chart, the global report and its shares
// report; the year picker answers Tab, the arrows and Return.
#include "datastore/gui/Years.h"
#include "pending/gui/DetailDesOperations.h"
#include "shares/QuotePages.h"
#include "shares/gui/GlobalReport.h"
#include "shares/gui/ValeurBourse.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <wx/grid.h>
#include <wx/uiaction.h>

namespace {

// A real key press on the window that has the focus, once the dialog is up and focused.
void PressKey(wxDialog& dialog, int key, int modifiers = wxMOD_NONE) {
    dialog.Raise();
    dialog.SetFocus();
    // The toolkit's record (wx learns of a new window's focus only once a key has moved it).
    EXPECT_TRUE(PumpUntil([&dialog] { return ReadyForKeys(&dialog); })) << "the window never got the focus";
    wxUIActionSimulator().Char(key, modifiers);
}

// With no book to read, the list's own fill would end the window by itself a moment after it
// opens: only the key may close it here.
wxDialog* DetailList(const char* title) {
    auto* list = new DetailDesOperations(nullptr, title);
    list->FillWhenShown = false;
    return list;
}

TEST(EscapeKey, ClosesTheWindowsThatHaveNoButton) {
    const std::vector<std::pair<const char*, std::function<wxDialog*()>>> windows = {
        {"pending transactions", [] { return DetailList("Pending transactions"); }},
        {"report detail list", [] { return DetailList("List of transactions"); }},
        {"value chart", [] { return new ValeurBourse(nullptr, "Chart", wxDefaultPosition, wxSize(600, 400)); }},
        {"global report",
         [] {
             auto* report = new GlobalReport(nullptr, "Global", wxSize(600, 400), QuoteSiteSettings());
             report->TimerDriven = false; // no book to value: only its window is wanted
             return report;
         }},
        {"shares instant report", [] { return new SharesInstantReport(nullptr, "Shares Instant Report"); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<wxDialog> dialog(make());
        const int result = RunModal(*dialog, [&dialog] { PressKey(*dialog, WXK_ESCAPE); });
        EXPECT_NE(result, kModalWatchdogResult) << "Escape left the window open";
        EXPECT_FALSE(dialog->IsShown());
    }
}

// Years 2021 to 2024, 2024 open: the keyboard starts on the open year, Tab and the arrows move it,
// Return on the open year does nothing and Return on another year chooses it.
TEST(YearPicker, TabArrowsAndReturnChooseAYear) {
    wxArrayString labels;
    for (const char* label : {"2021", "2022", "2023", "2024"})
        labels.Add(label);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys; // key and modifiers, before Return
        const char* chosen;
    } cases[] = {
        {"Shift+Tab", {{WXK_TAB, wxMOD_SHIFT}}, "2023"},
        {"Tab wraps to the first year", {{WXK_TAB, wxMOD_NONE}}, "2021"},
        {"left arrow twice", {{WXK_LEFT, wxMOD_NONE}, {WXK_LEFT, wxMOD_NONE}}, "2022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Years years(nullptr);
        years.Data.YearLabels = &labels;
        years.Data.YearLabel = "2024";
        years.TransferDataToWindow();
        bool stayedOnOpenYear = false;
        const int result = RunModal(years, [&] {
            PressKey(years, WXK_RETURN); // the open year: nothing happens
            PumpPending();
            stayedOnOpenYear = years.IsModal();
            for (const auto& [key, modifiers] : c.keys) {
                const int before = years.Grid->GetGridCursorRow() * 100 + years.Grid->GetGridCursorCol();
                PressKey(years, key, modifiers);
                PumpUntil([&] {
                    return years.Grid->GetGridCursorRow() * 100 + years.Grid->GetGridCursorCol() != before;
                });
            }
            SaveScreenshotIfAsked("years-keyboard");
            PressKey(years, WXK_RETURN);
        });
        EXPECT_TRUE(stayedOnOpenYear);
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(years.Data.YearLabel, c.chosen);
    }
}

} // namespace
