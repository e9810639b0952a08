/*
 * Drives the dialog that repeats a transaction and reads back the pending rows it writes. Each
 * test prepares a RepetitionDTX over the fixture's two databases, and Run copies it into a new
 * dialog, fixes today's date and plays the steps inside the modal loop. Messages are expected
 * around the action that causes them, in the order in which they appear. PendingDates then queries
 * the year file once the dialog has ended, so the tests check what was stored and not just what
 * was announced.
 */
#include "pending/gui/Repetition.h"

#include "common/DatabaseOpening.h"
#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"

#include <wx/textctrl.h>

namespace {

class RepetitionTest : public EntryFixture, public ::testing::Test {
protected:
    // A debit of 12,50 on account A, with both dates equal. Tests change the fields they need. The
    // apostrophe in the name goes through the dialog's own SQL.
    RepetitionDTX Transaction(const wxString& date) {
        RepetitionDTX d;
        d.YearDatabase = &year;
        d.GeneralDatabase = &general;
        d.Compte = "A";
        d.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
        d.DateOperation = date;
        d.DateComptabilisation = date;
        d.Instrument = "Check";
        d.Tier = "O'Hara";
        d.AmountText = "12,50";
        d.DebitCredit = "D";
        d.Categorie = "Food";
        d.Note = "rent";
        d.TranslatedTerms = &translated;
        d.EnglishTerms = &english;
        return d;
    }
    // Opens the dialog on the transaction with today set, and runs the steps in its modal loop.
    int Run(const RepetitionDTX& data, const wxString& today, const std::function<void(Repetition&)>& steps) {
        Repetition dlg(nullptr, "Repetition");
        dlg.Data.CopyFrom(data);
        return RunModal(dlg, [&] {
            // Today is set before the steps run, so which copies count as past does not depend on
            // the clock.
            dlg.SetToday(today);
            steps(dlg);
        });
    }
    // Gives both dates of each copy as "operation/accounting". Dates written year first sort
    // correctly as text. The account is pasted into the SQL, so it must not contain a quote.
    std::vector<wxString> PendingDates(const wxString& account) {
        return ColumnTexts(year,
                           "SELECT DateOperation || '/' || DateComptabilisation FROM MouvementsEnAttente "
                           "WHERE Compte = '" +
                               account + "' ORDER BY DateOperation");
    }
};

TEST_F(RepetitionTest, NumberOfMonthlyCopiesAndTheirMessages) {
    const int result = Run(Transaction("2024-01-31"), "2024-01-31", [](Repetition& dlg) {
        EXPECT_FALSE(dlg.OkButton->IsEnabled());
        EXPECT_EQ(dlg.DirectionText->GetValue(), "Debit");
        dlg.NumberText->SetValue("3");
        EXPECT_TRUE(dlg.OkButton->IsEnabled());
        SaveScreenshotIfAsked("repetition");
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "3 Pending future transactions recorded", "Message"));
    });
    EXPECT_EQ(result, Repetition::kResultOk);
    // Each copy is worked out from the original day, 31, and cut to the length of its month: 29
    // February, 31 March, 30 April. Counting from the previous copy would have given 29 March.
    EXPECT_EQ(PendingDates("A"), (std::vector<wxString>{"2024-02-29/2024-02-29", "2024-03-31/2024-03-31",
                                                        "2024-04-30/2024-04-30"}));
}

TEST_F(RepetitionTest, PastCopiesAreAnnouncedAndSkipped) {
    // The first copy falls before today: one message for it, then the count of the others.
    Run(Transaction("2024-01-05"), "2024-02-10", [](Repetition& dlg) {
        // Three copies fall on 5 February, 5 March and 5 April. With today at 10 February the
        // first is skipped, not replaced by a later one, so two are recorded.
        dlg.NumberText->SetValue("3");
        wxTEST_DIALOG(
            Press(dlg.OkButton),
            ExpectMessage(wxOK,
                          "Cannot repeat transactions in the past. Transaction for 2024-02-05 is ignored",
                          "Message"),
            ExpectMessage(wxOK, "2 Pending future transactions recorded", "Message"));
    });
    Run(Transaction("2024-11-15"), "2024-11-15", [](Repetition& dlg) {
        // A quarter after 15 November 2024 is 15 February 2025: a copy may fall in the next year
        // and is still written to this year's pending table.
        Select(dlg.QuarterlyButton);
        dlg.NumberText->SetValue("1");
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "1 Pending future transaction recorded", "Message"));
    });
    EXPECT_EQ(PendingDates("A"), (std::vector<wxString>{"2024-03-05/2024-03-05", "2024-04-05/2024-04-05",
                                                        "2025-02-15/2025-02-15"}));
}

TEST_F(RepetitionTest, ATransferRepeatedTwiceWritesFourRows) {
    RepetitionDTX data = Transaction("2024-03-10");
    data.Instrument = "Transfer sent";
    data.Tier = "B";
    data.CreditedAccount = "B";
    Run(data, "2024-03-10", [](Repetition& dlg) {
        dlg.NumberText->SetValue("2");
        // The message counts transfers, not rows: each of the two copies is written once for
        // account A and once for account B.
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "2 Pending future transactions recorded", "Message"));
    });
    EXPECT_EQ(PendingDates("A").size(), 2u);
    EXPECT_EQ(PendingDates("B"), (std::vector<wxString>{"2024-04-10/2024-04-10", "2024-05-10/2024-05-10"}));
}

TEST_F(RepetitionTest, CompleteToTheEndOfTheYearAfterExistingCopies) {
    Store(MovementTable::Pending, "901", "A", "2024-05-10", "Check", "O'Hara", "1250", "Food");
    Store(MovementTable::Pending, "902", "A", "2024-06-10", "Check", "O'Hara", "1250", "Food");
    // Store takes no note, so it is set afterwards to match the transaction's own. The two rows
    // then agree with it and count as earlier copies.
    year.ExecuteUpdate("UPDATE MouvementsEnAttente SET Note = 'rent'");
    Run(Transaction("2024-03-10"), "2024-03-10", [](Repetition& dlg) {
        dlg.NumberText->SetValue("4");
        // Completing the year makes a number and a period pointless: the number is cleared, both
        // period buttons go off, and OK is on without a number.
        Tick(dlg.CompleteBox, true);
        EXPECT_EQ(dlg.NumberText->GetValue(), "");
        EXPECT_FALSE(dlg.MonthlyButton->IsEnabled());
        EXPECT_FALSE(dlg.QuarterlyButton->IsEnabled());
        EXPECT_TRUE(dlg.OkButton->IsEnabled());
        EXPECT_EQ(dlg.DateText->GetValue(), "2024-03-10"); // the transaction's own date stays shown
        SaveScreenshotIfAsked("repetition-year-end");
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "6 Pending future transactions recorded", "Message"));
    });
    const std::vector<wxString> dates = PendingDates("A");
    // Copies start after the last existing one, 10 June: July to December makes 6, and with the 2
    // already there 8. The gap in April is not filled.
    ASSERT_EQ(dates.size(), 8u);
    EXPECT_EQ(dates[2], "2024-07-10/2024-07-10");
    EXPECT_EQ(dates[7], "2024-12-10/2024-12-10");
}

TEST_F(RepetitionTest, NotANumberAbandonAndAFailedRecording) {
    int result = Run(Transaction("2024-03-10"), "2024-03-10", [](Repetition& dlg) {
        dlg.NumberText->SetValue("2");
        // The message comes from the text event that SetValue itself sends, so the assignment is
        // wrapped, not a button press.
        wxTEST_DIALOG(dlg.NumberText->SetValue("abc"), ExpectMessage(wxOK, "Must be a number", "Message"));
        EXPECT_FALSE(dlg.OkButton->IsEnabled());
        Press(dlg.AbandonButton);
    });
    EXPECT_EQ(result, Repetition::kResultAbandon);
    // No transaction number: every copy of this OK is undone, and the dialog still ends with 4; the
    // message says why, in SQLite's words.
    general.ExecuteUpdate("DROP TABLE Ordinals");
    result = Run(Transaction("2024-03-10"), "2024-03-10", [](Repetition& dlg) {
        Tick(dlg.CompleteBox, true);
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "Technical error; recording aborted\n\nno such table: main.Ordinals",
                                    "Message"));
    });
    EXPECT_EQ(result, Repetition::kResultOk);
    EXPECT_TRUE(PendingDates("A").empty());
}

// Copies that another program's lock on the year keeps from being written: the message says which
// file it holds, after what was left undone.
TEST_F(RepetitionTest, ARecordingStoppedByAnotherProgramsLockNamesTheFile) {
    const wxString path = MainFileOf(year);
    // Shortens the wait for the lock to a tenth of a second.
    year.SetBusyTimeout(100);
    // The lock lasts as long as this object, to the end of the test, so it still holds while the
    // pending rows are read below.
    OtherProgramLock other(path);
    ASSERT_TRUE(other.Holds());
    Run(Transaction("2024-03-10"), "2024-03-10", [&path](Repetition& dlg) {
        Tick(dlg.CompleteBox, true);
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "Technical error; recording aborted\n\n" + FileInUseMessage(path),
                                    "Message"));
    });
    EXPECT_TRUE(PendingDates("A").empty());
}

} // namespace
