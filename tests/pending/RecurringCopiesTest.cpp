/*
 * Checks how copies of a recurring transaction are planned and written. A RecurrenceSource
 * describes the original; PlanCopies or a RecurrencePlanner turns it into dated copies, and
 * WriteRecurringCopies stores these as pending rows, with a second row per copy when it is a
 * transfer. The planner tests cover the typed number and completion to the end of the year, which
 * continues from copies already stored. The tests declared with TEST need no database, while those
 * on the fixture share its yearly and general databases.
 */
#include "pending/RecurringCopies.h"

#include "common/WriteTransaction.h"
#include "entry/EntryContext.h"
#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

// Turns a plan into texts of the form "operation/booking", with " past" added when the copy is
// flagged, so that a whole plan is compared at once.
std::vector<wxString> Dates(const std::vector<PlannedCopy>& copies) {
    std::vector<wxString> out;
    for (const PlannedCopy& c : copies)
        out.push_back(c.operationDate + "/" + c.bookingDate + (c.inPast ? " past" : ""));
    return out;
}

class RecurringCopiesTest : public EntryFixture, public ::testing::Test {
protected:
    RecurrenceSource Source(const wxString& date, const wxString& booking = "") {
        RecurrenceSource s;
        s.account = "A";
        s.operationDate = date;
        // Without a booking date the operation date serves for both.
        s.bookingDate = booking.empty() ? date : booking;
        s.instrument = "Check";
        s.thirdParty = "O'Hara";
        s.direction = "D";
        // The amount is text as typed, with a decimal comma; "12,50" is stored as 1250, which is
        // why the stored rows that must match carry that value.
        s.amountText = "12,50";
        s.category = "Food";
        s.note = "rent";
        // These are pointers to the fixture's own lists, which must outlive the source. A test
        // that uses other lists has to keep them alive just as long.
        s.termsTranslated = &translated;
        s.termsEnglish = &english;
        return s;
    }
    // Operation and booking dates of the pending rows of an account, by date.
    std::vector<wxString> Pending(const wxString& account) {
        std::vector<wxString> rows;
        // The columns are joined into one text per row. In SQLite a NULL operand makes the whole
        // joined text NULL, so a column left unset would also show up as a failure.
        wxSQLite3Statement st = year.PrepareStatement(
            "SELECT DateOperation || '/' || DateComptabilisation || ' ' || Instrument || ' ' || DebitCredit "
            "|| ' ' "
            "|| Tier || ' ' || Montant || ' ' || Categorie FROM MouvementsEnAttente WHERE Compte = ? "
            "ORDER BY DateOperation");
        st.Bind(1, account);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            rows.push_back(rs.GetAsString(0));
        return rows;
    }
};

TEST(RecurringCopies, MonthStepCountsTheYears) {
    // The later date comes first. The years count as 12 months each: 12 + 1 - 12 = 1, where the
    // months alone would give -11.
    EXPECT_EQ(MonthStepBetween("2025-01-10", "2024-12-10"), 1);
    EXPECT_EQ(MonthStepBetween("2024-06-10", "2024-05-10"), 1);
    EXPECT_EQ(MonthStepBetween("2025-02-10", "2024-11-10"), 3);
    EXPECT_EQ(CopiesToYearEnd(3, 1), 9);
    // Months left divided by the step: (12 - 3) / 3 = 3. December leaves none, and a step of 0
    // must give 0 and not divide by zero.
    EXPECT_EQ(CopiesToYearEnd(3, 3), 3);
    EXPECT_EQ(CopiesToYearEnd(12, 1), 0);
    EXPECT_EQ(CopiesToYearEnd(1, 0), 0);
}

TEST(RecurringCopies, PlanFromTheBaseDateWithMonthEnds) {
    // Each date is counted from the base and not from the copy before it: after 29 February, March
    // is back on the 31st. The booking date moves by the same months on its own, from 5 February
    // to 5 March.
    EXPECT_EQ(
        Dates(PlanCopies("2024-01-31", "2024-02-05", 3, 1, "2024-01-31")),
        (std::vector<wxString>{"2024-02-29/2024-03-05", "2024-03-31/2024-04-05", "2024-04-30/2024-05-05"}));
    // The step of three months carries over the year end: November 2024 leads to February 2025.
    EXPECT_EQ(Dates(PlanCopies("2024-11-15", "2024-11-15", 2, 3, "2024-11-15")),
              (std::vector<wxString>{"2025-02-15/2025-02-15", "2025-05-15/2025-05-15"}));
    // A copy dated today is written; one before today is not.
    EXPECT_EQ(
        Dates(PlanCopies("2024-01-10", "2024-01-10", 3, 1, "2024-02-10")),
        (std::vector<wxString>{"2024-02-10/2024-02-10", "2024-03-10/2024-03-10", "2024-04-10/2024-04-10"}));
    // With today one day later than the first copy, that copy stays in the plan with its flag set
    // and is not dropped from it.
    EXPECT_EQ(Dates(PlanCopies("2024-01-10", "2024-01-10", 2, 1, "2024-02-11")),
              (std::vector<wxString>{"2024-02-10/2024-02-10 past", "2024-03-10/2024-03-10"}));
}

TEST_F(RecurringCopiesTest, NumberTyped) {
    const struct {
        const char* text;
        bool ticked;
        RecurrencePlanner::NumberOutcome outcome;
        int count;
    } cases[] = {
        {"3", false, RecurrencePlanner::NumberOutcome::Accepted, 3},
        {"", false, RecurrencePlanner::NumberOutcome::Disabled, 0},
        {"abc", false, RecurrencePlanner::NumberOutcome::NotANumber, 0},
        {"1a", false, RecurrencePlanner::NumberOutcome::NotANumber, 0},
        {"-2", false, RecurrencePlanner::NumberOutcome::Accepted, -2},
        {"+", false, RecurrencePlanner::NumberOutcome::Accepted, 0},
    };
    for (const auto& c : cases) {
        // A new planner for each case, so no count or state is carried over from the text before.
        RecurrencePlanner planner(Source("2024-03-10"));
        EXPECT_EQ(planner.NumberTyped(c.text, c.ticked), c.outcome) << c.text;
        // The OK button follows the outcome and not the count: "-2" and "+" are accepted and
        // enable it, although their plan is empty. A text that is only partly a number, such as
        // "1a", is refused as a whole.
        EXPECT_EQ(planner.OkEnabled(), c.outcome == RecurrencePlanner::NumberOutcome::Accepted) << c.text;
        EXPECT_EQ(planner.Count(), c.count) << c.text;
        // Nothing to write for a count below one.
        if (c.count <= 0) {
            EXPECT_TRUE(planner.Plan("2024-01-01").empty()) << c.text;
        }
    }
}

TEST_F(RecurringCopiesTest, CompleteToTheEndOfTheYearWithoutCopies) {
    RecurrencePlanner planner(Source("2024-03-10"));
    // There are no stored copies, so the count starts from the source's month: 12 - 3 = 9 monthly
    // copies.
    planner.CompleteToYearEnd(year, true);
    EXPECT_TRUE(planner.OkEnabled());
    EXPECT_EQ(planner.Count(), 9);
    EXPECT_EQ(planner.Step(), 1);
    // The other frequency after ticking recomputes the count.
    planner.SetMonthly(false);
    EXPECT_EQ(planner.Count(), 3);
    EXPECT_EQ(
        Dates(planner.Plan("2024-03-10")),
        (std::vector<wxString>{"2024-06-10/2024-06-10", "2024-09-10/2024-09-10", "2024-12-10/2024-12-10"}));
    planner.CompleteToYearEnd(year, false);
    // Taking the tick away leaves no number to work with, so OK is disabled again.
    EXPECT_FALSE(planner.OkEnabled());
}

TEST_F(RecurringCopiesTest, CompleteToTheEndOfTheYearFollowsTheExistingCopies) {
    Store(MovementTable::Pending, "901", "A", "2024-05-10", "Check", "O'Hara", "1250", "Food", "2024-05-12");
    Store(MovementTable::Pending, "902", "A", "2024-06-10", "Check", "O'Hara", "1250", "Food", "2024-06-12");
    // Gives both stored copies the note that Source sets.
    year.ExecuteUpdate("UPDATE MouvementsEnAttente SET Note = 'rent'");
    // Not a copy: another amount.
    Store(MovementTable::Pending, "903", "A", "2024-08-10", "Check", "O'Hara", "999", "Food");
    RecurrencePlanner planner(Source("2024-03-10"));
    // Chosen before the tick to show that the stored copies win: May and June are one month apart,
    // so the step becomes 1 in spite of this choice.
    planner.SetMonthly(false);
    planner.CompleteToYearEnd(year, true);
    EXPECT_TRUE(planner.FrequencyLocked());
    EXPECT_EQ(planner.Step(), 1);
    // Counted from the last stored copy, June: 12 - 6 = 6. Were the row of August taken for a
    // copy, only four months would be left.
    EXPECT_EQ(planner.Count(), 6);
    planner.SetMonthly(false); // the radio buttons are disabled; the step stays
    EXPECT_EQ(planner.Step(), 1);
    const std::vector<PlannedCopy> plan = planner.Plan("2024-03-10");
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan.front().operationDate, "2024-07-10");
    // The planned dates continue from the last copy, booked on the 12th. The source itself is
    // booked on the 10th, so starting from it would give another day.
    EXPECT_EQ(plan.front().bookingDate, "2024-07-12");
    EXPECT_EQ(plan.back().operationDate, "2024-12-10");
}

TEST_F(RecurringCopiesTest, CopiesAcrossTheYearEndGiveAPositiveStep) {
    Store(MovementTable::Pending, "901", "A", "2024-12-10", "Check", "O'Hara", "1250", "Food");
    Store(MovementTable::Pending, "902", "A", "2025-01-10", "Check", "O'Hara", "1250", "Food");
    year.ExecuteUpdate("UPDATE MouvementsEnAttente SET Note = 'rent'");
    RecurrencePlanner planner(Source("2024-11-10"));
    planner.CompleteToYearEnd(year, true);
    // From December 2024 to January 2025 the step is 1. The count goes by the year of the last
    // copy and not by that of the source.
    EXPECT_EQ(planner.Step(), 1);
    EXPECT_EQ(planner.Count(), 11); // February to December of 2025
}

TEST_F(RecurringCopiesTest, WritesThePendingCopiesWithBoundValues) {
    RecurrenceSource source = Source("2024-01-31", "2024-02-05");
    const std::vector<PlannedCopy> plan =
        PlanCopies(source.operationDate, source.bookingDate, 3, 1, "2024-01-31");
    EXPECT_EQ(WriteRecurringCopies(year, general, source, plan), 3);
    // The apostrophe in the third party must survive the write, and "12,50" arrives as 1250.
    EXPECT_EQ(Pending("A"), (std::vector<wxString>{"2024-02-29/2024-03-05 Check D O'Hara 1250 Food",
                                                   "2024-03-31/2024-04-05 Check D O'Hara 1250 Food",
                                                   "2024-04-30/2024-05-05 Check D O'Hara 1250 Food"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Note = ? AND NumGrandLivre = 0 AND "
                    "Rapprochement = '' AND Nature = ''",
                    "rent"),
              3);
    // The three copies must have three different ordinals.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT Ordinal) FROM MouvementsEnAttente"), 3);
}

TEST_F(RecurringCopiesTest, TranslatedTermsAreStoredInEnglish) {
    // The two lists are matched by position: the term shown at index 0 is stored as the English
    // term at index 0. Both are declared before the source that points to them.
    wxArrayString shown, stored;
    shown.Add(wxString::FromUTF8("Carte bancaire"));
    stored.Add("Card debit");
    RecurrenceSource source = Source("2024-03-10");
    source.instrument = shown[0];
    source.termsTranslated = &shown;
    source.termsEnglish = &stored;
    EXPECT_EQ(WriteRecurringCopies(year, general, source,
                                   PlanCopies("2024-03-10", "2024-03-10", 1, 1, "2024-03-10")),
              1);
    EXPECT_EQ(Text("SELECT Instrument FROM MouvementsEnAttente"), "Card debit");
    // The look-up of existing copies compares the stored form too.
    RecurrencePlanner planner(source);
    planner.CompleteToYearEnd(year, true);
    // The source date has moved from March to the copy stored in April, which proves that it was
    // found by its stored term. Otherwise the count would be 9 and not 12 - 4 = 8.
    EXPECT_EQ(planner.Source().operationDate, "2024-04-10");
    EXPECT_EQ(planner.Count(), 8);
}

TEST_F(RecurringCopiesTest, ATransferGetsItsCorrespondingCopies) {
    // The other side has the opposite instrument and direction, and names account A as its third
    // party. An empty twin category makes it take the source's category; a given one replaces it.
    const struct {
        const char* instrument;
        const char* direction;
        const char* twinCategory;
        wxString twin;
    } cases[] = {
        {"Transfer sent", "D", "", "Transfer received C A 1250 Savings"},
        {"Transfer received", "C", "", "Transfer sent D A 1250 Savings"},
        {"Transfer sent", "D", "Income:Transfer", "Transfer received C A 1250 Income:Transfer"},
    };
    for (const auto& c : cases) {
        // Clears the rows of the case before, since Pending reads everything stored for an
        // account.
        year.ExecuteUpdate("DELETE FROM MouvementsEnAttente");
        RecurrenceSource source = Source("2024-03-10");
        source.instrument = c.instrument;
        source.direction = c.direction;
        source.thirdParty = "B";
        source.category = "Savings"; // recognised by the instrument and the account, whatever the category
        source.twinCategory = c.twinCategory;
        // The result counts copies and not rows: two are reported although each account receives
        // two rows.
        EXPECT_EQ(WriteRecurringCopies(year, general, source,
                                       PlanCopies("2024-03-10", "2024-03-10", 2, 1, "2024-03-10")),
                  2);
        EXPECT_EQ(Pending("A").size(), 2u);
        EXPECT_EQ(Pending("B"), (std::vector<wxString>{"2024-04-10/2024-04-10 " + c.twin,
                                                       "2024-05-10/2024-05-10 " + c.twin}))
            << c.instrument;
    }
}

TEST_F(RecurringCopiesTest, AFailureLeavesNoCopyOfTheSeries) {
    RecurrenceSource source = Source("2024-01-31");
    const std::vector<PlannedCopy> plan = PlanCopies("2024-01-31", "2024-01-31", 3, 1, "2024-01-01");
    // From 31 January the copies fall on 29 February, 31 March and 30 April. The trigger refuses
    // the third, so two rows are already written when the failure comes and have to be undone.
    year.ExecuteUpdate("CREATE TRIGGER refuse BEFORE INSERT ON MouvementsEnAttente WHEN NEW.DateOperation = "
                       "'2024-04-30' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        // Inside the transaction dialog's transaction: only the copies are undone.
        WriteTransaction dialog(year);
        Store(MovementTable::Posted, "50", "A", "2024-01-31", "Check", "O'Hara", "1250", "Food");
        EXPECT_THROW(WriteRecurringCopies(year, general, source, plan), wxSQLite3Exception);
        dialog.Commit();
    }
    EXPECT_TRUE(Pending("A").empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = 50"), 1);
    // Removed so that the next failure can only come from the missing Ordinals table, without
    // which no number can be drawn for a copy.
    year.ExecuteUpdate("DROP TRIGGER refuse");
    general.ExecuteUpdate("DROP TABLE Ordinals");
    EXPECT_THROW(WriteRecurringCopies(year, general, source, plan), OrdinalUnavailable);
    EXPECT_TRUE(Pending("A").empty());
}

TEST(RecurringCopies, RecordedText) {
    EXPECT_EQ(CopiesRecordedText(1), "1 Pending future transaction recorded");
    EXPECT_EQ(CopiesRecordedText(2), "2 Pending future transactions recorded");
}

} // namespace
