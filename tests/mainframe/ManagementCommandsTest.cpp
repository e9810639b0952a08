// What the main window does after its Management commands.
#include "mainframe/ManagementCommands.h"

#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ManagementCommands, EachAccountTypeGoesThroughItsOwnDisplay) {
    // Several types may share one display: loans, savings and life insurance go through
    // SavingsLoan, and Checking Pro goes through Checking.
    const std::pair<const char*, AccountDisplay> cases[] = {
        {"Checking", AccountDisplay::Checking},        {"Checking Pro", AccountDisplay::Checking},
        {"Stocks", AccountDisplay::Shares},            {"Consolidation", AccountDisplay::Consolidated},
        {"Loan", AccountDisplay::SavingsLoan},         {"Savings", AccountDisplay::SavingsLoan},
        {"Life Insurance", AccountDisplay::SavingsLoan},
    };
    for (const auto& [type, display] : cases)
        EXPECT_EQ(DisplayForAccountType(type), display) << type;
}

TEST(ManagementCommands, AfterTheAccountListTheShownAccountFollowsDeletionsAndRenames) {
    const wxArrayString names = wxSplit("Main,Stocks PEA,Savings", ',');
    struct Case {
        const char* name;
        // The account on screen before the follow-up, and the one deleted from the list; the
        // second is empty when none was.
        wxString displayed, deleted;
        // In the order they were made: each one starts from the name the one before gave, so Main
        // to Current to Daily ends at Daily.
        std::vector<AccountRename> renames;
        wxArrayString names;
        bool redisplayAnyway;
        bool redisplay, gone, noneLeft, button;
        // The accounts to try showing, in order: the displayed one alone while it exists, else
        // every account left.
        wxArrayString candidates;
    };
    const Case cases[] = {
        {"kept and shown again after OK", "Main", "", {}, names, true, true, false, false, true, wxSplit("Main", ',')},
        {"another account deleted", "Main", "Old", {}, names, false, false, false, false, true, wxSplit("Main", ',')},
        // The caption of an inactive account carries " (Inactive)": the name is what counts.
        {"the displayed one deleted: every account in order",
         "Old", "Old", {}, names, false, true, true, false, true, names},
        {"renamed twice: shown under its last name",
         "Main", "", {{"Main", "Current"}, {"Current", "Daily"}}, wxSplit("Daily,Savings", ','), false, true,
         false, false, true, wxSplit("Daily", ',')},
        {"renamed then deleted", "Main", "Daily", {{"Main", "Daily"}}, wxSplit("Savings", ','), false, true,
         true, false, false, wxSplit("Savings", ',')},
        {"the last one deleted", "Main", "Main", {}, wxArrayString(), true, true, true, true, false,
         wxArrayString()},
    };
    for (const Case& c : cases) {
        // The deleted name is compared after the renames: with Main renamed to Daily, deleting
        // Daily means that the displayed account is gone, though "Main" itself was never deleted.
        const AccountsFollowUp up = FollowUpAfterAccounts(c.displayed, c.deleted, c.renames, c.names,
                                                          c.redisplayAnyway);
        EXPECT_EQ(up.redisplay, c.redisplay) << c.name;
        EXPECT_EQ(up.show.displayedGone, c.gone) << c.name;
        EXPECT_EQ(up.show.noneLeft, c.noneLeft) << c.name;
        // In these cases the button needs at least two accounts: with only Savings left it is off,
        // though there is still an account to show.
        EXPECT_EQ(up.accountsButtonEnabled, c.button) << c.name;
        EXPECT_EQ(up.show.candidates, c.candidates) << c.name;
    }
}

TEST(ManagementCommands, OnlyTheShownLoanTakesTheNewLimitIntoItsHeader) {
    // A value comes back only when both names match, the type is Loan and the limit's text is not
    // empty: 150000 + (-20000) = 130000. With std::nullopt there is no new amount for the header.
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "150000", -20000), 130000);
    EXPECT_EQ(LoanProjectedAfterLimit("Car loan", "Home loan", "Loan", "150000", -20000), std::nullopt);
    EXPECT_EQ(LoanProjectedAfterLimit("Main", "Main", "Checking", "150000", -20000), std::nullopt);
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "", -20000), std::nullopt);
    // Past 32 bits: a limit of 30 million in cents.
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "3000000000", 0), 3000000000LL);
}

// Creation needs three things in these cases: no following year yet, the open year the last of the
// files, and the open year not later than today's. With 2026 open and last, and 2027 current, 2027
// can be created; with 2027 open and 2026 current, 2028 cannot.
TEST(ManagementCommands, NewYearItemsActOnTheYearAfterTheOpenOne) {
    struct Case {
        const char* name;
        const char* open;
        const char* files;   // the book's years, in file order
        const char* current; // the fiscal year holding today
        // followingExists is given apart from the files: the last case sets it although 2024 is
        // not among them. Update needs it, an active account and the open year among the files, so
        // that case allows no update.
        bool followingExists, active;
        // One year after the open one; a fiscal year that spans two moves both halves, 2025-2026
        // to 2026-2027.
        const char* label;
        bool creation, update;
    } cases[] = {
        {"today's year, the newest", "2026", "2025,2026", "2026", false, true, "2027", true, false},
        {"today's year, the next one made", "2026", "2025,2026,2027", "2026", true, true, "2027", false, true},
        {"January: last year open, this year made", "2026", "2026,2027", "2027", true, true, "2027", false, true},
        {"... without an active account", "2026", "2026,2027", "2027", true, false, "2027", false, false},
        {"January: last year open, this year not made", "2026", "2025,2026", "2027", false, true, "2027", true,
         false},
        {"an older year whose following one exists", "2024", "2024,2025,2026", "2026", true, true, "2025", false,
         true},
        {"a gap: the following year missing, the open one not the newest", "2024", "2024,2026", "2026", false,
         true, "2025", false, false},
        {"the next year open: no year two ahead of today", "2027", "2026,2027", "2026", false, true, "2028", false,
         false},
        {"September to August, last year open", "2025-2026", "2025-2026,2026-2027", "2026-2027", true, true,
         "2026-2027", false, true},
        {"September to August, this year the newest", "2026-2027", "2025-2026,2026-2027", "2026-2027", false, true,
         "2027-2028", true, false},
        {"September to August, two ahead", "2027-2028", "2026-2027,2027-2028", "2026-2027", false, true,
         "2028-2029", false, false},
        {"the open year not among the files", "2023", "2025,2026", "2026", true, true, "2024", false, false},
    };
    for (const Case& c : cases) {
        const NewYearItems items =
            NewYearItemsFor(c.open, wxSplit(c.files, ','), c.current, c.followingExists, c.active);
        EXPECT_EQ(items.label, c.label) << c.name;
        EXPECT_EQ(items.creationEnabled, c.creation) << c.name;
        EXPECT_EQ(items.updateEnabled, c.update) << c.name;
    }
}

} // namespace
