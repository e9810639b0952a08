/*
 * Runs the rules behind the entry fields: which dates lie in the open fiscal year, which typed
 * numbers are accepted, what booking date and warning a chosen day gives, and which part of a
 * member's card belongs to a year. The first two tests walk tables of plain inputs. The other two
 * write to the fixture's year database first, then call the tested function on it.
 */
#include "entry/FieldRules.h"

#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldRules, DatesInsideTheOpenFiscalYear) {
    EntryContext julyToJune;
    julyToJune.firstYear = 2023;
    julyToJune.firstMonth = 7;
    julyToJune.lastYear = 2024;
    julyToJune.lastMonth = 6;
    EntryContext calendar;
    // The months keep their defaults, which the cases below need to span January to December.
    calendar.firstYear = calendar.lastYear = 2024;
    const struct {
        const EntryContext* year;
        const char* date;
        bool inside;
    } cases[] = {
        {&julyToJune, "2023-03-15", false}, {&julyToJune, "2024-03-15", true},
        {&julyToJune, "2023-07-01", true},  {&julyToJune, "2024-06-30", true},
        {&julyToJune, "2024-07-01", false}, {&calendar, "2024-12-31", true},
        {&calendar, "2025-01-01", false},   {&calendar, "2024-01-01", true},
        {&calendar, "2023-12-31", false},   {&calendar, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInOpenFiscalYear(*c.year, c.date), c.inside) << c.date;
}

TEST(FieldRules, NumberFields) {
    const struct {
        bool card;
        const char* typed;
        bool accepted;
        // Text left in the field after a refusal. The last character goes, so "1 2" keeps "1 "
        // with its space; "2024-0x" also loses its dash and becomes "20240".
        const char* kept;
    } cases[] = {
        {false, "-5", true, ""},
        {false, "12a", false, "12"},
        {false, "", true, ""},
        {false, "1 2", false, "1 "},
        {false, "a", false, ""},
        {false, "007", true, ""},
        {true, "2024-0x", false, "20240"},
        {true, "", true, ""},
        {true, "2024-012", true, ""},
        {true, "-", true, ""},
        {true, "12 ", false, "12"},
    };
    for (const auto& c : cases) {
        const NumberFieldCheck check = c.card ? CheckCardNumber(c.typed) : CheckLedgerNumber(c.typed);
        EXPECT_EQ(check.accepted, c.accepted) << c.typed;
        // For accepted input the table's empty kept text is a filler, not an expectation.
        if (!c.accepted) {
            EXPECT_EQ(check.fieldText, c.kept) << c.typed;
        }
    }
}

class DayChoiceTest : public EntryFixture, public ::testing::Test {};

TEST_F(DayChoiceTest, FutureWarningAndCardBookingDate) {
    // Set before Context("A") is taken, so the days are in place for both the context and the
    // choice.
    year.ExecuteUpdate(
        "UPDATE ComptesCourants SET CardCutoffDay = '20', CardDebitDay = '5' WHERE Compte = 'A'");
    const EntryContext context = Context("A");
    // A card debit after the cut-off day is booked on the next month's debit day.
    DayChoice choice = ChooseOperationDay(year, context, "2024-03-25", "Card debit", "2024-03-01", true);
    EXPECT_TRUE(choice.insideYear);
    EXPECT_TRUE(choice.warnFuture);
    EXPECT_EQ(choice.bookingDate, "2024-04-05");
    // Today itself is no future date; a warning switched off never shows.
    choice = ChooseOperationDay(year, context, "2024-03-01", "Check", "2024-03-01", true);
    EXPECT_FALSE(choice.warnFuture);
    EXPECT_EQ(choice.bookingDate, "2024-03-01");
    EXPECT_FALSE(ChooseOperationDay(year, context, "2024-05-01", "Check", "2024-03-01", false).warnFuture);
    // Later than today as well, but a date outside the fiscal year gives no future warning.
    choice = ChooseOperationDay(year, context, "2025-01-01", "Check", "2024-03-01", true);
    EXPECT_FALSE(choice.insideYear);
    EXPECT_FALSE(choice.warnFuture);
}

TEST_F(DayChoiceTest, MemberCardNumberPart) {
    StoreMemberCard(year, "O'Hara", "2024-012");
    EXPECT_EQ(MemberCardNumberPart(year, "O'Hara", 2024), "012");
    EXPECT_EQ(MemberCardNumberPart(year, "O'Hara", 2023), ""); // a card of another year
    EXPECT_EQ(MemberCardNumberPart(year, "O'Hara", 2025), "");
    EXPECT_EQ(MemberCardNumberPart(year, "Nobody", 2024), "");
    // "0" has no year part that could match 2024, so the result is empty.
    StoreMemberCard(year, "O'Hara", "0");
    EXPECT_EQ(MemberCardNumberPart(year, "O'Hara", 2024), "");
}

} // namespace
