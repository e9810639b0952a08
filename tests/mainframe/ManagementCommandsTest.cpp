// What the main window does after its Management commands.
#include "mainframe/ManagementCommands.h"

#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ManagementCommands, EachAccountTypeGoesThroughItsOwnDisplay) {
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
        wxString displayed, deleted;
        std::vector<AccountRename> renames;
        wxArrayString names;
        bool redisplayAnyway;
        bool redisplay, gone, noneLeft, button;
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
        const AccountsFollowUp up = FollowUpAfterAccounts(c.displayed, c.deleted, c.renames, c.names,
                                                          c.redisplayAnyway);
        EXPECT_EQ(up.redisplay, c.redisplay) << c.name;
        EXPECT_EQ(up.show.displayedGone, c.gone) << c.name;
        EXPECT_EQ(up.show.noneLeft, c.noneLeft) << c.name;
        EXPECT_EQ(up.accountsButtonEnabled, c.button) << c.name;
        EXPECT_EQ(up.show.candidates, c.candidates) << c.name;
    }
}

TEST(ManagementCommands, OnlyTheShownLoanTakesTheNewLimitIntoItsHeader) {
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "150000", -20000), 130000);
    EXPECT_EQ(LoanProjectedAfterLimit("Car loan", "Home loan", "Loan", "150000", -20000), std::nullopt);
    EXPECT_EQ(LoanProjectedAfterLimit("Main", "Main", "Checking", "150000", -20000), std::nullopt);
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "", -20000), std::nullopt);
    // Past 32 bits: a limit of 30 million in cents.
    EXPECT_EQ(LoanProjectedAfterLimit("Home loan", "Home loan", "Loan", "3000000000", 0), 3000000000LL);
}

} // namespace
