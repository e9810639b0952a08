/*
 * Drives the fiscal year dialog in two ways. Some cases call AskAndStoreFiscalYear with a hook in
 * place of the modal loop: the hook fills the dialog, runs the case's lambda on it and hands back
 * the button id the lambda returns, after which the case looks at the general database and the
 * period passed in. The others build the dialog directly, set Data.MonthNames before it is filled
 * or shown, and check its Data or its result. The fixture gives each case a general database of
 * its own in a temporary folder.
 */
#include "datastore/gui/FiscalYear.h"

#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include "tests/support/gui/RunModal.h"

#include <functional>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

// Acts on the dialog as the user would, then gives what its buttons would end it with.
template <>
class wxExpectModal<FiscalYear> : public wxExpectModalBase<FiscalYear> {
public:
    explicit wxExpectModal(std::function<int(FiscalYear*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(FiscalYear* dialog) const override {
        // Without this the lambda would act on controls that had not yet received their data.
        dialog->TransferDataToWindow(); // a hooked dialog is never shown
        return m_act(dialog);
    }
    // OnInvoked is const, yet the lambda may still change what it captured by reference: constness
    // stops at the std::function itself.
    std::function<int(FiscalYear*)> m_act;
};

namespace {

class ExpectMessageBox : public wxExpectModal<wxMessageDialog> {
public:
    explicit ExpectMessageBox(const wxString& text) : wxExpectModal<wxMessageDialog>(wxID_OK), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        // A wrong text is reported, but the box still gets its OK, so the code that opened it can
        // go on.
        EXPECT_EQ(dialog->GetMessage(), m_text);
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
    wxString m_text;
};

wxArrayString MonthNames() {
    wxArrayString names;
    // With "All" at index 0, a month's index here is its number: 9 is September. The dialog's
    // choice leaves "All" out, so its indexes are one lower.
    for (const char* n : {"All", "January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"})
        names.Add(n);
    return names;
}

void Select(FiscalYear* dialog, int index) {
    // SetSelection sends no event, so the one a user's pick would raise is built and processed by
    // hand. The index counts from 0 at January.
    dialog->MonthChoice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, dialog->MonthChoice->GetId());
    event.SetEventObject(dialog->MonthChoice);
    event.SetInt(index);
    dialog->MonthChoice->GetEventHandler()->ProcessEvent(event);
}

class FiscalYearDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    int StoredRows() { return general.ExecuteScalar("SELECT COUNT(*) FROM ExerciseDates"); }
    // Declared before the database, so it is destroyed after it: the database goes first, while
    // its folder object still exists.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxArrayString months = MonthNames();
    ExercisePeriod period;
};

TEST_F(FiscalYearDialogTest, OkWithoutTouchingStoresTheCalendarYear) {
    wxArrayString offered;
    bool ok = false;
    wxTEST_DIALOG(ok = AskAndStoreFiscalYear(nullptr, *wxNORMAL_FONT, &months, general, period),
                  wxExpectModal<FiscalYear>([&](FiscalYear* d) {
                      offered = d->MonthChoice->GetStrings();
                      EXPECT_EQ(d->MonthChoice->GetStringSelection(), "January");
                      // Returning wxID_OK from the hook runs no button handler, so the choice has
                      // to be applied here.
                      d->ApplyChoice();
                      return wxID_OK;
                  }));
    EXPECT_TRUE(ok);
    // Twelve months; "All" is no month and is not offered.
    ASSERT_EQ(offered.size(), 12u);
    EXPECT_EQ(offered[0], "January");
    EXPECT_EQ(offered[11], "December");
    int start = 0, end = 0;
    ASSERT_TRUE(ReadExerciseMonths(general, start, end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 12);
    EXPECT_TRUE(period.calendarYear);
}

TEST_F(FiscalYearDialogTest, SeptemberEndsInAugust) {
    bool ok = false;
    wxTEST_DIALOG(ok = AskAndStoreFiscalYear(nullptr, *wxNORMAL_FONT, &months, general, period),
                  wxExpectModal<FiscalYear>([&](FiscalYear* d) {
                      // Index 8 is month 9. The year ends with the month before, 9 - 1 = 8,
                      // whereas a start in January wraps round to 12.
                      Select(d, 8);
                      EXPECT_EQ(d->Data.MonthStartOfExercise, 9);
                      d->ApplyChoice();
                      return wxID_OK;
                  }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(period.startMonth, 9);
    EXPECT_EQ(period.endMonth, 8);
    EXPECT_FALSE(period.calendarYear);
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM ExerciseDates WHERE MonthStartOfExercise = 9 AND "
                                    "MonthEndOfExercise = 8"),
              1);
}

TEST_F(FiscalYearDialogTest, CancelOrCloseStoresNothingAndStops) {
    // Starts as the opposite of the expected answer, so a call that never assigned it would fail
    // the check below.
    bool ok = true;
    // The expectations are met in the order given: first the dialog is cancelled, then the message
    // box must appear.
    wxTEST_DIALOG(ok = AskAndStoreFiscalYear(nullptr, *wxNORMAL_FONT, &months, general, period),
                  wxExpectModal<FiscalYear>([](FiscalYear*) { return wxID_CANCEL; }),
                  ExpectMessageBox("Process aborted. Restart"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(period.startMonth, 0);
}

// Shown for real: the close box ends it like Cancel; OK after a choice keeps that month.
TEST_F(FiscalYearDialogTest, ShownModallyCloseIsCancelAndOkKeepsTheChoice) {
    {
        FiscalYear dialog(nullptr);
        dialog.Data.MonthNames = &months;
        // Queued before ShowModal and run once its event loop turns; a direct Close here would
        // come before there is a modal loop to end.
        dialog.CallAfter([&] { dialog.Close(); });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    FiscalYear dialog(nullptr);
    dialog.Data.MonthNames = &months;
    dialog.CallAfter([&] {
        Select(&dialog, 1);
        // Stands for a click on OK: the handlers are found by the event's id, so no pointer is
        // needed.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Data.MonthStartOfExercise, 2);
    EXPECT_EQ(dialog.Data.MonthEndOfExercise, 1);
}

// A key pressed as the user does, once the dialog is shown and has the keyboard focus.
void PressKey(wxDialog& dialog, int key) {
    // A key goes to whichever window has the focus, hence the wait. ASSERT leaves only this
    // helper, not the case that called it.
    ASSERT_TRUE(PumpUntil([&dialog] { return ReadyForKeys(&dialog); })) << "the dialog never got the focus";
    wxUIActionSimulator sim;
    sim.Char(key);
}

TEST_F(FiscalYearDialogTest, ReturnAcceptsTheMonthShownAndEscapeCancels) {
    {
        FiscalYear dialog(nullptr);
        dialog.Data.MonthNames = &months;
        EXPECT_EQ(RunModal(dialog, [&dialog] { PressKey(dialog, WXK_RETURN); }), wxID_OK);
        EXPECT_EQ(dialog.Data.MonthStartOfExercise, 1);
        EXPECT_EQ(dialog.Data.MonthEndOfExercise, 12);
    }
    FiscalYear dialog(nullptr);
    dialog.Data.MonthNames = &months;
    EXPECT_EQ(RunModal(dialog, [&dialog] { PressKey(dialog, WXK_ESCAPE); }), wxID_CANCEL);
}

TEST_F(FiscalYearDialogTest, Looks) {
    FiscalYear dialog(nullptr);
    dialog.Data.MonthNames = &months;
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.GetId(), 10211);
    EXPECT_EQ(dialog.GetTitle(), "Fiscal year");
    dialog.Show();
    SaveScreenshotIfAsked("fiscal-year");
    dialog.Hide();
}

} // namespace
