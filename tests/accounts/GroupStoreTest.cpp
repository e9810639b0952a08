/*
 * Exercises the storing of groups in a year database by calling the store functions and then
 * reading the tables back with plain SQL. A group is a row holding its name, and a member is a
 * further row written as group, colon, member. A consolidated group also has a row in
 * TousLesComptes, so its tests look at both tables. Each fixture test starts with its own fixture,
 * and the calls inside it build on the rows left by the earlier ones.
 */
#include "accounts/GroupStore.h"

#include "tests/support/AccountsFixture.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>

namespace {

class GroupStoreTest : public ::testing::Test {
protected:
    // SQL cannot bind table or column names, so they are formatted into the text. The result comes
    // back sorted, so expected lists must be written in sorted order, not in order of insertion.
    std::vector<wxString> Rows(const char* table, const char* column) {
        return ColumnTexts(f.year, wxString::Format("SELECT %s FROM %s ORDER BY 1", column, table));
    }

    AccountsFixture f;
    // Names handed to the store as already known. Where a test leaves it empty, a refusal can come
    // from the stored rows alone.
    wxArrayString entries;
};

TEST(GroupNames, AreCapitalisedAsStored) {
    EXPECT_EQ(CapitaliseGroupName("mY gROUP"), "My group");
    // The change of case must reach beyond ASCII: the accented first letter goes up while COLE
    // goes down.
    EXPECT_EQ(CapitaliseGroupName(wxString::FromUTF8("éCOLE")), wxString::FromUTF8("École"));
    // The colon parts group from member in a stored row, so the one inside a category becomes a
    // dot.
    EXPECT_EQ(CategoryMemberText("Main:Sub1"), "Main.Sub1");
}

TEST_F(GroupStoreTest, EachKindStoresItsGroupsOnceInItsOwnTable) {
    struct Case {
        GroupKind kind;
        const char* table;
        const char* column;
    };
    // The kinds run one after the other on the same database, so "My group" stored for one kind
    // must not block it for the next.
    for (const Case& c : {Case{GroupKind::Categories, "CompositeCategories", "CompositeCategorie"},
                          Case{GroupKind::ThirdParties, "CompositeTiers", "CompositeTier"},
                          Case{GroupKind::Accounts, "CompositeAccounts", "CompositeAccount"},
                          Case{GroupKind::Consolidated, "ComptesConsolides", "CompteConsolide"}}) {
        SCOPED_TRACE(c.table);
        GroupResult r = CreateGroup(f.year, c.kind, " mY gROUP ", wxArrayString());
        ASSERT_EQ(r.outcome, GroupOutcome::Done) << r.error;
        EXPECT_EQ(r.group, "My group");
        EXPECT_EQ(Rows(c.table, c.column), std::vector<wxString>{"My group"});
        // Known to the dialog or only stored: refused either way, nothing more written.
        EXPECT_EQ(CreateGroup(f.year, c.kind, "MY GROUP", wxArrayString()).outcome,
                  GroupOutcome::GroupExists);
        // This name is in the passed list but not in the table, so the list alone must be enough
        // to refuse it.
        EXPECT_EQ(CreateGroup(f.year, c.kind, wxString::FromUTF8("Prêt d'anna"),
                              wxSplit(wxString::FromUTF8("X,Prêt d'anna"), ','))
                      .outcome,
                  GroupOutcome::GroupExists);
        // Blanks trim down to an empty name, and a colon would make the group's row read as a
        // member row.
        for (const char* bad : {"   ", "A:b"})
            EXPECT_EQ(CreateGroup(f.year, c.kind, bad, wxArrayString()).outcome, GroupOutcome::InvalidName);
        EXPECT_EQ(Rows(c.table, c.column), std::vector<wxString>{"My group"});
    }
}

TEST_F(GroupStoreTest, AConsolidatedAccountIsAnAccountRankedLast) {
    f.AddCashAccount("Compte joint", "Checking");
    f.AddCashAccount("Livret", "Savings");
    // The gap in the ranks tells highest plus one (8) apart from a count of the accounts (2).
    f.year.ExecuteUpdate("UPDATE TousLesComptes SET Rank = 7 WHERE Compte = 'Livret'");
    GroupResult r = CreateGroup(f.year, GroupKind::Consolidated, "family", entries);
    ASSERT_EQ(r.outcome, GroupOutcome::Done) << r.error;
    EXPECT_EQ(r.rank, 8);
    EXPECT_EQ(f.Text("SELECT Type || '/' || Rank FROM TousLesComptes WHERE Compte = ?", "Family"),
              "Consolidation/8");

    // The name of an existing account is refused and nothing is written.
    r = CreateGroup(f.year, GroupKind::Consolidated, "livret", entries);
    // "livret" is capitalised to "Livret" before it is compared, which is how it meets the savings
    // account.
    EXPECT_EQ(r.outcome, GroupOutcome::AccountExists);
    EXPECT_EQ(Rows("ComptesConsolides", "CompteConsolide"), std::vector<wxString>{"Family"});
    // The two cash accounts and Family; the refused call added no row.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes"), 3);
    // Groups of accounts are not accounts: the same name is free there.
    EXPECT_EQ(CreateGroup(f.year, GroupKind::Accounts, "Livret", entries).outcome, GroupOutcome::Done);
}

TEST_F(GroupStoreTest, AMainCategoryBringsItsSubCategoriesAndSkipsThoseAlreadyThere) {
    entries = wxSplit("G,G:Main", ',');
    // The same two rows are put in the table and in entries, so the list and the database agree
    // before the call.
    f.year.ExecuteUpdate("INSERT INTO CompositeCategories (CompositeCategorie) VALUES ('G'), ('G:Main')");
    const std::vector<wxString> members = {"Main", "Main.Sub1", "Main.Sub2"};
    GroupResult r = AddGroupMembers(f.year, GroupKind::Categories, "G", members, entries);
    ASSERT_EQ(r.outcome, GroupOutcome::Done) << r.error;
    // Both result lists carry the member's name without the "G:" that its row starts with.
    EXPECT_EQ(r.alreadyThere, std::vector<wxString>{"Main"});
    EXPECT_EQ(r.added, (std::vector<wxString>{"Main.Sub1", "Main.Sub2"}));
    EXPECT_EQ(Rows("CompositeCategories", "CompositeCategorie"),
              (std::vector<wxString>{"G", "G:Main", "G:Main.Sub1", "G:Main.Sub2"}));
}

TEST_F(GroupStoreTest, AFailedAdditionWritesNoMember) {
    // The trigger lets "G:A" pass and stops "G:B". An empty table afterwards shows that the
    // failure of one member undoes the whole list, and r.added must not report "A" either.
    f.year.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON CompositeTiers WHEN NEW.CompositeTier = 'G:B' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const GroupResult r = AddGroupMembers(f.year, GroupKind::ThirdParties, "G", {"A", "B"}, entries);
    EXPECT_EQ(r.outcome, GroupOutcome::Failed);
    EXPECT_TRUE(r.added.empty());
    EXPECT_TRUE(Rows("CompositeTiers", "CompositeTier").empty());
}

TEST_F(GroupStoreTest, DeletingTakesTheMemberOrTheWholeGroupByItsExactName) {
    f.AddCashAccount("Compte joint", "Checking");
    // The star is a wildcard in a GLOB pattern, so this name must be matched as plain text.
    f.AddCashAccount("A*B", "Checking");
    // Family is the beginning of Family2, so a deletion matching by prefix would also take rows of
    // the second group.
    for (const char* name : {"Family", "Family2"}) {
        ASSERT_EQ(CreateGroup(f.year, GroupKind::Consolidated, name, entries).outcome, GroupOutcome::Done);
        ASSERT_EQ(
            AddGroupMembers(f.year, GroupKind::Consolidated, name, {"Compte joint", "A*B"}, entries).outcome,
            GroupOutcome::Done);
    }
    // With a member given, that one row goes; the group and its account stay.
    GroupResult r = DeleteGroup(f.year, GroupKind::Consolidated, "Family", "A*B");
    EXPECT_EQ(r.deletedRows, std::vector<wxString>{"Family:A*B"});
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes WHERE Compte = 'Family'"), 1);

    // An empty member means the whole group: its remaining member rows are reported first, then
    // its own row.
    r = DeleteGroup(f.year, GroupKind::Consolidated, "Family", wxString());
    ASSERT_EQ(r.outcome, GroupOutcome::Done) << r.error;
    EXPECT_EQ(r.deletedRows, (std::vector<wxString>{"Family:Compte joint", "Family"}));
    EXPECT_EQ(ReadGroupRows(f.year, GroupKind::Consolidated),
              wxSplit("Family2,Family2:A*B,Family2:Compte joint", ','));
    // The account row of Family is gone too, and Family2, ranked behind it, moves up so that the
    // ranks run 0, 1, 2 without a gap.
    EXPECT_EQ(ColumnTexts(f.year, "SELECT Compte || '=' || Rank FROM TousLesComptes ORDER BY Rank"),
              (std::vector<wxString>{"Compte joint=0", "A*B=1", "Family2=2"}));
}

TEST_F(GroupStoreTest, CandidatesAreTheCheckingAccountsOfOneCurrency) {
    f.AddCashAccount("Joint", "Checking", "EUR");
    f.AddCashAccount("Chase", "Checking", "USD");
    f.AddCashAccount("Amex", "Checking", "USD");
    // Shares its currency with two checking accounts, so the type must be tested as well as the
    // currency.
    f.AddCashAccount("Livret", "Savings", "USD");
    EXPECT_EQ(ListCheckingCurrencies(f.year), wxSplit("EUR,USD", ','));
    EXPECT_EQ(ListCheckingAccountsOfCurrency(f.year, "USD"), wxSplit("Amex,Chase", ','));
    // Pasted into the SQL, this text would make the condition true for every row; taken as a
    // value, it is a currency no account has.
    EXPECT_TRUE(ListCheckingAccountsOfCurrency(f.year, "' OR ''='").empty());
    // The group's currency is its members' one; a member no longer stored is passed over.
    const wxArrayString rows = wxSplit("Us,Us:Gone,Us:Chase,Family,Family:Joint", ',');
    // "Us:Gone" comes first but has no account, so the answer comes from Chase.
    EXPECT_EQ(GroupCurrency(f.year, rows, "Us"), "USD");
    EXPECT_EQ(GroupCurrency(f.year, rows, "Family"), "EUR");
    // "Fam" merely begins the name of another group, so no row belongs to it and the result is
    // empty.
    EXPECT_EQ(GroupCurrency(f.year, rows, "Fam"), "");
}

TEST(GroupKinds, AreFoundByTheirExactWord) {
    const wxArrayString words =
        wxSplit("Grouped categories,Grouped third parties,Grouped accounts,Consolidated accounts", ',');
    // Positions count from zero, and -1 stands for no match; a difference in case is already no
    // match.
    EXPECT_EQ(GroupKindIndex(words, "Consolidated accounts"), 3);
    EXPECT_EQ(GroupKindIndex(words, "grouped accounts"), -1);
}

} // namespace
