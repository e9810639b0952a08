// A transaction dated in the year that is open when the clock has passed into the next one: the
// household that opens last year's file in June to enter what came late. The transaction dialog is
// shown for real; its calendar is driven by real clicks or by real keys alone, and the row is read
// back from the yearly file.
#include "mainframe/gui/Accounts.h"

#include "common/Dates.h"
#include "common/gui/ChoixDate.h"
#include "datastore/gui/Years.h"
#include "entry/gui/MouvementCC.h"
#include "pending/gui/FutureTransaction.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/generic/calctrlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

constexpr int kArrives = 10000; // the longest a click's or a key's effect may take on a loaded machine

wxString QueryText(const wxString& file, const wxString& sql) {
    wxSQLite3Database db;
    db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
    return rows.NextRow() ? rows.GetAsString(0) : wxString("(no row)");
}

void ClickAt(wxWindow* window, const wxPoint& client) {
    EXPECT_TRUE(MovePointerTo(window->ClientToScreen(client))) << "the pointer never got there";
    wxUIActionSimulator().MouseClick();
}

void ClickMiddle(wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    EXPECT_TRUE(MovePointerTo(wxPoint(r.x + r.width / 2, r.y + r.height / 2))) << "the pointer never got there";
    wxUIActionSimulator().MouseClick();
}

// The middle of the calendar's part where its own hit test finds `part` (the day `day` for a day).
wxPoint CalendarPart(wxGenericCalendarCtrl* calendar, wxCalendarHitTestResult part,
                     const wxString& day = wxString()) {
    // The calendar's hit test is slow: a grid of every third pixel is enough for parts this large.
    const wxSize size = calendar->GetClientSize();
    wxRect found;
    for (int y = 0; y < size.y; y += 3)
        for (int x = 0; x < size.x; x += 3) {
            wxDateTime at;
            if (calendar->HitTest(wxPoint(x, y), &at) != part) continue;
            if (!day.empty() && (!at.IsValid() || at.FormatISODate() != day)) continue;
            found = found.IsEmpty() ? wxRect(x, y, 1, 1) : found.Union(wxRect(x, y, 1, 1));
        }
    return found.IsEmpty() ? wxPoint(-1, -1) : wxPoint(found.x + found.width / 2, found.y + found.height / 2);
}

// The middle of the list's row showing `text`.
wxPoint ListRow(wxListBox* list, const wxString& text) {
    const int wanted = list->FindString(text, true);
    int top = -1, bottom = -1;
    for (int y = 0; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(10, y)) == wanted) {
            if (top < 0) top = y;
            bottom = y;
        }
    return wanted == wxNOT_FOUND || top < 0 ? wxPoint(-1, -1) : wxPoint(20, (top + bottom) / 2);
}

wxTreeItemId TreeItem(wxTreeCtrl* tree, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
         it = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(it) == text) return it;
    return wxTreeItemId();
}

void Key(int key) { wxUIActionSimulator().Char(key); }

// Tab until the control holds the keyboard focus; each Tab waits for the focus to move.
::testing::AssertionResult TabInto(wxWindow* dialog, wxWindow* control) {
    for (int i = 0; i < 40; ++i) {
        if (ToolkitFocusWithin(control)) return ::testing::AssertionSuccess();
        const void* before = ToolkitFocusWidget(dialog);
        Key(WXK_TAB);
        if (!PumpUntil([&] { return ToolkitFocusWidget(dialog) != before; }, kArrives))
            return ::testing::AssertionFailure() << "Tab did not move the focus";
    }
    return ::testing::AssertionFailure() << "Tab never reached the control";
}

// Types into the field with the focus and waits until it shows the text.
::testing::AssertionResult TypeInto(wxTextCtrl* field, const wxString& text) {
    if (!ToolkitFocusWithin(field)) return ::testing::AssertionFailure() << "the field does not have the focus";
    wxUIActionSimulator().Text(text.utf8_str());
    if (PumpUntil([&] { return field->GetValue().Lower().Contains(text.Lower()); }, kArrives))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the field shows '" << field->GetValue() << "'";
}

// A key on the calendar and the day (or month, "YYYY-MM") its cursor reaches.
::testing::AssertionResult KeyMovesCursorTo(wxGenericCalendarCtrl* calendar, int key, const wxString& day) {
    Key(key);
    if (PumpUntil([&] { return calendar->GetDate().FormatISODate().StartsWith(day); }, kArrives))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cursor is on " << calendar->GetDate().FormatISODate() << ", not "
                                         << day;
}

// Counts the future-date warnings and dismisses each unshown; every other window is shown.
class FutureWarnings : public wxModalDialogHook {
public:
    FutureWarnings() { Register(); }
    ~FutureWarnings() override { Unregister(); }
    int count = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<FutureTransaction*>(dialog)) return wxID_NONE;
        ++count;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The transaction dialog, once shown, set up and holding the keyboard, driven by `steps`; a dialog
// the steps leave open (a failed check stopped them) is ended, so that the case fails by name
// instead of waiting.
class DriveEntry : public WhenShown<MouvementCC> {
public:
    explicit DriveEntry(std::function<void(MouvementCC&)> steps)
        : WhenShown<MouvementCC>([steps = std::move(steps)](MouvementCC& d) {
              // Keys typed, and clicks into fields made, before the window holds the focus go elsewhere.
              bool ready = PumpUntil([&] { return d.SetUpDone() && IsMapped(&d); }, kArrives);
              if (ready) {
                  d.Raise();
                  ready = PumpUntil([&] { return HasKeyboardFocus(&d); }, kArrives);
              }
              if (ready)
                  steps(d);
              else
                  ADD_FAILURE() << "the transaction dialog never got the keys";
              if (d.IsModal() && d.IsShown()) {
                  ADD_FAILURE() << "the steps left the transaction dialog open";
                  d.EndModal(MouvementCC::kResultAbandon);
              }
          }) {}
};

class EarlierYearEntry : public DataFolderFrameTest {
protected:
    EarlierYearEntry() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString YearPath(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }

    // A book of 2025 and 2026, each with the checking account and the category "Food", started on
    // `today` (the year of today opens), then `label` opened from the Years window.
    Accounts* StartIn(const wxString& label, const wxString& today) {
        MakeReadyBase(Folder(), "Quendrix", "2026");
        MakeYearFile(YearPath("2025"), "Quendrix");
        {
            wxSQLite3Database year;
            year.Open(YearPath("2025"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
            DataFolderFixture::AddMovement(year, "Mouvements", 1, "Compte courant", "2025-01-02", "Boulangerie",
                                           "D");
        }
        for (const wxString& file : {YearPath("2025"), YearPath("2026")}) {
            wxSQLite3Database year;
            year.Open(file, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            year.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Food')");
        }
        Accounts* f = StartFrame(today);
        EXPECT_EQ(f->YearLabel, today.Left(4));
        if (label != f->YearLabel) {
            wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([label](Years* d) {
                              d->Data.YearLabel = label;
                              return wxID_OK;
                          }));
        }
        EXPECT_EQ(f->YearLabel, label);
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
        EXPECT_FALSE(f->PreviousMonthCheck->IsChecked());
        EXPECT_TRUE(ShowAndWait(f, true));
        // The statement settles before it takes the pointer.
        EXPECT_TRUE(PumpPending());
        return f;
    }

    // The row recorded for `thirdParty` in a year's file: its date and amount in cents.
    wxString Recorded(const wxString& label, const wxString& thirdParty) {
        return QueryText(YearPath(label), "SELECT DateOperation || ' ' || Montant FROM Mouvements WHERE Tier = '" +
                                              thirdParty + "'");
    }
    // Recorded in 2025's file as `row` ("date cents"), with nothing said, and not in 2026's.
    void ExpectRecordedIn2025Only(const MessagesAnswered& messages, const wxString& thirdParty, const wxString& row) {
        EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
        EXPECT_EQ(Recorded("2025", thirdParty), row);
        EXPECT_EQ(Recorded("2026", thirdParty), "(no row)");
    }
};

// Clicks: the calendar opens on the open year's last day, its month arrow goes back into the year,
// and a click on a day takes it; the other fields take clicks and typing, OK records.
TEST_F(EarlierYearEntry, ATransactionOfTheEarlierYearByClicks) {
    Accounts* f = StartIn("2025", "2026-06-15");
    MessagesAnswered messages;
    bool recorded = false;
    DriveEntry entry([&](MouvementCC& d) {
        wxGenericCalendarCtrl* calendar = d.Calendar;
        wxDateTime lower, upper;
        ASSERT_TRUE(calendar->GetDateRange(&lower, &upper));
        EXPECT_EQ(lower.FormatISODate(), "2025-01-01");
        EXPECT_EQ(upper.FormatISODate(), "2025-12-31");
        EXPECT_EQ(calendar->GetDate().FormatISODate(), "2025-12-31") << "the year has ended: its last day";
        SaveScreenshotIfAsked("earlier-year-calendar-opened");

        const wxPoint back = CalendarPart(calendar, wxCAL_HITTEST_DECMONTH);
        ASSERT_NE(back, wxPoint(-1, -1)) << "no arrow to the month before";
        ClickAt(calendar, back);
        ASSERT_TRUE(PumpUntil([&] { return calendar->GetDate().GetMonth() == wxDateTime::Nov; }, kArrives))
            << "the arrow left the calendar on " << calendar->GetDate().FormatISODate();
        EXPECT_TRUE(d.DateText->GetValue().empty()) << "a new page asks for a day";
        const wxPoint day = CalendarPart(calendar, wxCAL_HITTEST_DAY, "2025-11-12");
        ASSERT_NE(day, wxPoint(-1, -1)) << "12 November is not shown";
        ClickAt(calendar, day);
        ASSERT_TRUE(PumpUntil([&] { return d.Data.DateOperation == "2025-11-12"; }, kArrives))
            << "the click took '" << d.Data.DateOperation << "'";
        EXPECT_EQ(d.DateText->GetValue(), "12-11-2025");

        SaveScreenshotIfAsked("earlier-year-day-clicked");
        ClickMiddle(d.ThirdPartyText);
        ASSERT_TRUE(PumpUntil([&] { return ToolkitFocusWithin(d.ThirdPartyText); }, kArrives));
        ASSERT_TRUE(TypeInto(d.ThirdPartyText, "Epicerie"));
        ClickMiddle(d.AmountText);
        ASSERT_TRUE(PumpUntil([&] { return ToolkitFocusWithin(d.AmountText); }, kArrives));
        ASSERT_TRUE(TypeInto(d.AmountText, "12,50"));
        const wxPoint check = ListRow(d.InstrumentList, "Check");
        ASSERT_NE(check, wxPoint(-1, -1)) << "no row Check";
        ClickAt(d.InstrumentList, check);
        ASSERT_TRUE(PumpUntil([&] { return d.InstrumentText->GetValue() == "Check"; }, kArrives));
        const wxTreeItemId food = TreeItem(d.CategoryTree, "Food");
        ASSERT_TRUE(food.IsOk());
        wxRect rect;
        ASSERT_TRUE(d.CategoryTree->GetBoundingRect(food, rect, true));
        ClickAt(d.CategoryTree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        ASSERT_TRUE(PumpUntil([&] { return d.CategoryText->GetValue() == "Food"; }, kArrives));
        SaveScreenshotIfAsked("earlier-year-by-clicks");

        ASSERT_TRUE(d.OkButton->IsEnabled());
        ClickMiddle(d.OkButton);
        EXPECT_TRUE(PumpUntil([&] { return !d.IsShown(); }, kArrives)) << "OK did not end the dialog";
        recorded = d.GetReturnCode() == MouvementCC::kResultOk;
    });
    ClickMiddle(f->NewTransactionButton);
    ASSERT_TRUE(PumpUntil([&] { return entry.Shown(); }, kArrives)) << "the click opened no transaction dialog";
    EXPECT_TRUE(PumpUntil([&] { return recorded; }, 4 * kArrives));
    ExpectRecordedIn2025Only(messages, "Epicerie", "2025-11-12 1250");
}

// Keys alone: Tab from field to field; on the calendar PageUp, PageDown and the arrows only move
// its cursor (every month of the year is reached, none beyond it), Return takes the day without
// pressing OK; then OK by keys.
TEST_F(EarlierYearEntry, ATransactionOfTheEarlierYearByKeysAlone) {
    Accounts* f = StartIn("2025", "2026-06-15");
    MessagesAnswered messages;
    bool recorded = false;
    DriveEntry entry([&](MouvementCC& d) {
        ASSERT_TRUE(PumpUntil([&] { return ToolkitFocusWithin(d.ThirdPartyText); }, kArrives));
        ASSERT_TRUE(TypeInto(d.ThirdPartyText, "Primeur"));
        ASSERT_TRUE(TabInto(&d, d.AmountText));
        ASSERT_TRUE(TypeInto(d.AmountText, "7,25"));
        ASSERT_TRUE(TabInto(&d, d.InstrumentList));
        for (int i = 0; i < 30 && d.InstrumentText->GetValue() != "Check"; ++i) {
            const int before = d.InstrumentList->GetSelection();
            Key(WXK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return d.InstrumentList->GetSelection() != before; }, kArrives));
        }
        ASSERT_EQ(d.InstrumentText->GetValue(), "Check");
        ASSERT_TRUE(TabInto(&d, d.CategoryTree));
        Key(WXK_HOME);
        ASSERT_TRUE(PumpUntil([&] { return d.CategoryTree->GetSelection().IsOk(); }, kArrives));
        for (int i = 0; i < 30 && d.CategoryTree->GetItemText(d.CategoryTree->GetSelection()) != "Food"; ++i) {
            const wxTreeItemId before = d.CategoryTree->GetSelection();
            Key(WXK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return d.CategoryTree->GetSelection() != before; }, kArrives));
        }
        Key(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return d.CategoryText->GetValue() == "Food"; }, kArrives));

        wxGenericCalendarCtrl* calendar = d.Calendar;
        ASSERT_TRUE(TabInto(&d, calendar));
        ASSERT_EQ(calendar->GetDate().FormatISODate(), "2025-12-31");
        // Back to January, month by month, and no further: the year before is another file.
        for (int month = 11; month >= 1; --month)
            ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_PAGEUP, wxString::Format("2025-%02d", month)));
        Key(WXK_PAGEUP);
        PumpPending();
        EXPECT_EQ(calendar->GetDate().FormatISODate().Left(7), "2025-01");
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_PAGEDOWN, "2025-02-28"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_PAGEDOWN, "2025-03-28"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_LEFT, "2025-03-27"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_UP, "2025-03-20"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_DOWN, "2025-03-27"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_RIGHT, "2025-03-28"));
        EXPECT_TRUE(d.Data.DateOperation.empty()) << "moving the cursor took " << d.Data.DateOperation;
        EXPECT_FALSE(d.OkButton->IsEnabled());
        Key(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return d.Data.DateOperation == "2025-03-28"; }, kArrives))
            << "Return took '" << d.Data.DateOperation << "'";
        EXPECT_EQ(d.DateText->GetValue(), "28-03-2025");
        PumpPending();
        ASSERT_TRUE(d.IsShown()) << "Return on the calendar pressed OK";
        EXPECT_TRUE(d.OkButton->IsEnabled());
        SaveScreenshotIfAsked("earlier-year-by-keys");

        ASSERT_TRUE(TabInto(&d, d.OkButton));
        Key(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return !d.IsShown(); }, kArrives)) << "Return on OK did not end the dialog";
        recorded = d.GetReturnCode() == MouvementCC::kResultOk;
    });
    f->OpenNewCashTransaction();
    EXPECT_TRUE(entry.Shown());
    EXPECT_TRUE(recorded);
    ExpectRecordedIn2025Only(messages, "Primeur", "2025-03-28 725");
}

// In the year of today, the cursor passes over later days without a word; the future-date warning
// comes once, when a later day is taken.
TEST_F(EarlierYearEntry, TheFutureDateWarningComesWhenALaterDayIsTakenNotAsTheCursorMoves) {
    Accounts* f = StartIn("2026", "2026-06-15");
    MessagesAnswered messages;
    FutureWarnings warnings;
    bool checked = false;
    DriveEntry entry([&](MouvementCC& d) {
        wxGenericCalendarCtrl* calendar = d.Calendar;
        EXPECT_EQ(calendar->GetDate().FormatISODate(), "2026-06-15");
        ASSERT_TRUE(TabInto(&d, calendar));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_RIGHT, "2026-06-16"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_DOWN, "2026-06-23"));
        ASSERT_TRUE(KeyMovesCursorTo(calendar, WXK_PAGEDOWN, "2026-07-23"));
        PumpPending();
        EXPECT_EQ(warnings.count, 0) << "a move of the cursor warned";
        Key(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return d.Data.DateOperation == "2026-07-23"; }, kArrives))
            << "Space took '" << d.Data.DateOperation << "'";
        EXPECT_EQ(warnings.count, 1);
        checked = true;
        Key(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !d.IsShown(); }, kArrives));
    });
    f->OpenNewCashTransaction();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
}

// The "Totals to-date" picker of last year's statement, opened by a click on the figure under the
// heading, opens on the year's last day, not on a day of this year that the statement does not hold.
TEST_F(EarlierYearEntry, TheTotalsToDatePickerOpensInsideTheOpenYear) {
    Accounts* f = StartIn("2025", "2026-06-15");
    wxString shown;
    const auto click = [&] {
        ClickMiddle(f->BalanceToDateText);
        EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }, kArrives)) << "the click opened no picker";
    };
    wxTEST_DIALOG(click(), ExpectScripted<ChoixDate>([&](ChoixDate* d) {
            shown = d->Calendar()->GetDate().FormatISODate();
            return int(wxID_CANCEL);
        }));
    EXPECT_EQ(shown, "2025-12-31");
}

} // namespace
