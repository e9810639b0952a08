// The texts of the statement's header: balances, hint, exercise caption, captions by account.
#include "statement/StatementHeader.h"

#include "mainframe/FrameTables.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

namespace {

// The names pass through the current translation. With no catalog loaded wxGetTranslation returns
// the key itself, so the captions below are in English.
wxArrayString MonthNames() {
    wxArrayString names;
    for (const char* key : kMonthNameKeys)
        names.Add(wxGetTranslation(key));
    return names;
}

TEST(StatementHeader, LoanShowsItsLimitAndWhatIsAvailable) {
    // AuthorizedLimit 500,00 and a balance to date of -120,00: "Available" is the limit plus it.
    const int64_t limit = 50000, toDate = -12000;
    // The second cell is the difference of the two balances passed in: 38000 - (-12000) = 50000,
    // which for a loan is its limit.
    const BalanceCells c = ComputeBalanceCells("Loan", toDate, limit + toDate, 0, true);
    EXPECT_EQ(c.first.text, "-120,00");
    EXPECT_TRUE(c.first.negative);
    EXPECT_EQ(c.second.text, "500,00");
    EXPECT_FALSE(c.second.negative);
    EXPECT_EQ(c.third.text, "380,00");
    EXPECT_FALSE(c.third.negative);
    EXPECT_EQ(c.fourth.text, "0,00");
    EXPECT_TRUE(c.middleHeadingsEnabled);
}

TEST(StatementHeader, BalanceCellsByTypeAndOpeningState) {
    // Checking: "To come" is what the rows after today add.
    BalanceCells c = ComputeBalanceCells("Checking", 10000, 7000, -500, false);
    EXPECT_EQ(c.second.text, "-30.00");
    EXPECT_TRUE(c.second.negative);
    EXPECT_EQ(c.third.text, "70.00");
    EXPECT_EQ(c.fourth.text, "-5.00");
    EXPECT_TRUE(c.fourth.negative);
    // Beyond 32 bits.
    c = ComputeBalanceCells("Savings", 5500000000LL, 5500000000LL, 0, true);
    EXPECT_EQ(c.first.text, "55000000,00");
    EXPECT_EQ(c.second.text, "0,00");
    // Life insurance: the middle columns are empty and their headings greyed.
    c = ComputeBalanceCells("Life Insurance", 10000, 20000, 10000, true);
    EXPECT_EQ(c.second.text, "");
    EXPECT_EQ(c.third.text, "");
    EXPECT_FALSE(c.middleHeadingsEnabled);
    EXPECT_EQ(c.fourth.text, "100,00");
    // Provisional opening balances: no reconciled balance yet.
    c = ComputeBalanceCells("Checking", 1, 1, 1, true, false);
    EXPECT_EQ(c.fourth.text, kProvisionalBalancePlaceholder);
    EXPECT_FALSE(c.fourth.negative);
}

// An account whose balances are all zero shows four numbers, in the user's separator, as its hint does.
TEST(StatementHeader, ZeroBalancesReadZeroWithTheUsersSeparator) {
    for (bool comma : {true, false}) {
        const wxString zero = comma ? "0,00" : "0.00";
        for (const char* type : {"Checking", "Savings", "Loan"}) {
            SCOPED_TRACE(wxString(type) + (comma ? " comma" : " point"));
            const BalanceCells c = ComputeBalanceCells(type, 0, 0, 0, comma);
            EXPECT_EQ(c.first.text, zero);
            EXPECT_EQ(c.second.text, zero);
            EXPECT_EQ(c.third.text, zero);
            EXPECT_EQ(c.fourth.text, zero);
            EXPECT_FALSE(c.first.negative);
        }
        // "To come" of nothing to come, beside balances that are not zero.
        const BalanceCells c = ComputeBalanceCells("Checking", -150, -150, -150, comma);
        EXPECT_EQ(c.first.text, comma ? "-1,50" : "-1.50");
        EXPECT_EQ(c.second.text, zero);
        // A life insurance has no second or third value at all.
        const BalanceCells life = ComputeBalanceCells("Life Insurance", 0, 0, 0, comma);
        EXPECT_EQ(life.first.text, zero);
        EXPECT_EQ(life.second.text, "");
        EXPECT_EQ(life.third.text, "");
        EXPECT_EQ(life.fourth.text, zero);
    }
}

TEST(StatementHeader, HintWritesTheOpeningBalanceWithThePreferredSeparator) {
    EXPECT_TRUE(BalanceHintText(123456, true).StartsWith("(*) Year start balance (1234,56) - Debits"));
    // The sign stays with the amount, and there is no thousands separator: -1178581 cents is
    // -11785.81.
    EXPECT_TRUE(BalanceHintText(-1178581, false).StartsWith("(*) Year start balance (-11785.81) - Debits"));
    EXPECT_TRUE(BalanceHintText(0, true).StartsWith("(*) Year start balance (0,00) - Debits"));
    EXPECT_TRUE(BalanceHintText(0, false).StartsWith("(*) Year start balance (0.00) - Debits"));
    EXPECT_TRUE(BalanceHintText(0, true).Contains("\nRight click:\nSingle row:"));
}

// An exercise from month 9 to month 8 spans two calendar years, so the first month goes with the
// first year of "2023-2024" and the last month with the second. From month 1 to 12 the name is
// returned as it is.
TEST(StatementHeader, ExerciseCaptionOfASplitFiscalYear) {
    EXPECT_TRUE(IsAssociationExercise(9, 8));
    EXPECT_FALSE(IsAssociationExercise(1, 12));
    EXPECT_EQ(ExerciseCaption("2023-2024", 9, 8, MonthNames()), "September 2023 - August 2024");
    EXPECT_EQ(ExerciseCaption("2024", 1, 12, MonthNames()), "2024");
}

// Two equal years mean a calendar year; two different ones mean an exercise, and the wording
// changes with it.
TEST(StatementHeader, OtherYearMessageNamesTheYearOrTheExercise) {
    EXPECT_EQ(BuildOtherYearMessage(2024, 2024, "en"),
              "For transactions in another year\nload that year (Menu Year)");
    EXPECT_EQ(BuildOtherYearMessage(2023, 2024, "en"),
              "For transactions in another exercise\nload that exercise (Menu Year)");
}

TEST(StatementHeader, OtherYearMessageInFrenchAgreesWithExercice) {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    // Set takes ownership of the object, so it is not deleted here.
    auto* tr = new wxTranslations;
    wxTranslations::Set(tr);
    tr->SetLanguage("fr");
    ASSERT_TRUE(tr->AddCatalog("fr_FR"));
    const wxString year = BuildOtherYearMessage(2024, 2024, "fr");
    const wxString exercise = BuildOtherYearMessage(2023, 2024, "fr");
    // Removes the French translations again before the checks. They are global to the process, and
    // the other tests expect English texts. Both messages have already been built.
    wxTranslations::Set(nullptr);
    EXPECT_EQ(year,
              wxString::FromUTF8("Pour les opérations d'une autre année\nchargez cette année (menu Année)"));
    EXPECT_EQ(exercise, wxString::FromUTF8(
                            "Pour les opérations d'un autre exercice\nchargez cet exercice (menu Année)"));
}

// The two calls take opposite values of both flags, and the second also another type. With both
// flags false the title turns provisional, the fourth value becomes dashes and the name gets
// "(Inactive)"; life insurance has its own first heading.
TEST(StatementHeader, CashCaptionsFollowTheAccount) {
    CashHeaderCaptions c = ComputeCashHeaderCaptions("Courant", "Checking", true, true);
    EXPECT_EQ(c.boxTitle, "Balances");
    EXPECT_EQ(c.fourthValue, "");
    EXPECT_EQ(c.firstHeading, "Engaged*");
    EXPECT_EQ(c.accountName, "Courant");
    c = ComputeCashHeaderCaptions("Vie", "Life Insurance", false, false);
    EXPECT_EQ(c.boxTitle, "Provisional balances");
    EXPECT_EQ(c.fourthValue, "----------");
    EXPECT_EQ(c.firstHeading, "Initial");
    EXPECT_EQ(c.accountName, "Vie (Inactive)");
}

TEST(StatementHeader, AssociatedAccountTitleWritesTheBalanceWithThePreferredSeparator) {
    EXPECT_EQ(AssociatedAccountTitle("Courant", -123456, "EUR", true),
              "(Associated current account: Courant - balance: -1234,56 (EUR))");
    // 2147648647 is just above the largest signed 32-bit number, 2147483647; a narrower amount
    // would wrap round to a negative balance.
    EXPECT_EQ(AssociatedAccountTitle("Courant", 2147648647, "EUR", false),
              "(Associated current account: Courant - balance: 21476486.47 (EUR))");
    EXPECT_EQ(AssociatedAccountTitle("Courant", 0, "EUR", true),
              "(Associated current account: Courant - balance: 0,00 (EUR))");
    // The explanation depends on the account type: a share account is searched by share name and
    // amounts, without the notes.
    EXPECT_EQ(SearchExplanation("Stocks"), "In Share name, Amounts,\n(full or partial)");
    EXPECT_EQ(SearchExplanation("Checking"), "In Parties, Amounts,\nNotes, (full or partial)");
}

} // namespace
