/*
 * Exercises account deletion, reordering and list upkeep, first against a year database, then on
 * plain string arrays. The fixture tests start from five seeded accounts, let DeleteAccount or
 * ApplyAccountOrder change the tables, and read the outcome back with SQL. Failures are forced
 * with SQLite triggers, so a half-written change would show up in the tables. The remaining tests
 * cover the order being edited, the matching of group rows and the parallel name and type lists
 * without a database.
 */
#include "accounts/AccountList.h"

#include "tests/support/AccountsFixture.h"
#include "tests/support/YearFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The apostrophe would end an SQL literal early, so a statement that pastes this name in unescaped
// fails.
const wxString kQuoted = wxString::FromUTF8("Prêt d'Anna");

class AccountListTest : public ::testing::Test {
protected:
    // The order of these calls sets the ranks the tests count on: Compte joint 0, Livret 3% 1, the
    // quoted name 2, US$ shares 3 and A*B 4. The names carry %, *, $ and an apostrophe, which
    // patterns or quoting could misread.
    void SetUp() override {
        f.AddCashAccount("Compte joint", "Checking");
        f.AddCashAccount("Livret 3%", "Savings");
        f.AddCashAccount(kQuoted, "Loan");
        f.AddShareAccount("US$ shares", "Compte joint");
        f.AddCashAccount("A*B", "Checking");
    }
    // Account and rank of TousLesComptes, in rank order.
    std::vector<wxString> Ranks() {
        return ColumnTexts(f.year, "SELECT Compte || '=' || Rank FROM TousLesComptes ORDER BY Rank");
    }
    // A bound parameter cannot stand for a table name, so the name is formatted into the
    // statement.
    int Rows(const char* table) { return f.Count(wxString::Format("SELECT COUNT(*) FROM %s", table)); }
    // The names are joined into the SQL unescaped, so they must hold no apostrophe. The new rank
    // comes from MAX(Rank) + 1, which needs at least one row: after SetUp the first group gets 5
    // and the next 6.
    void AddConsolidated(const wxString& name, std::initializer_list<const char*> members) {
        f.year.ExecuteUpdate("INSERT INTO TousLesComptes (Compte, Type, Rank) SELECT '" + name +
                             "', 'Consolidation', MAX(Rank) + 1 FROM TousLesComptes");
        // A group is stored as one row with its bare name plus one "name:member" row for each
        // member.
        f.year.ExecuteUpdate("INSERT INTO ComptesConsolides (CompteConsolide) VALUES ('" + name + "')");
        for (const char* m : members)
            f.year.ExecuteUpdate("INSERT INTO ComptesConsolides (CompteConsolide) VALUES ('" + name + ":" +
                                 m + "')");
    }

    AccountsFixture f;
};

TEST_F(AccountListTest, AnAccountStillInUseIsNotDeleted) {
    struct Case {
        const char* what;
        wxString account;
        std::function<void()> use;
    };
    // The cases share one database and their rows pile up, so each case tries a different account.
    // The last needs no extra row, because SetUp already tied US$ shares to Compte joint.
    const Case cases[] = {
        {"posted row", "A*B", [&] { f.AddMovement("Mouvements", "A*B", "Garage", "Check", "Car"); }},
        {"pending row only", kQuoted,
         [&] { f.AddMovement("MouvementsEnAttente", kQuoted, "Banque", "Direct debit", "Loan"); }},
        {"share operation", "US$ shares",
         [&] { AddShareOperation(f.year, 7, "US$ shares", "2024-02-01", "Purchase", "ACME", 3, 9000, 100); }},
        {"associated current account", "Compte joint", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        const std::vector<wxString> before = Ranks();
        const DeleteAccountResult r = DeleteAccount(f.year, c.account);
        EXPECT_EQ(r.outcome, DeleteOutcome::HasTransactions);
        EXPECT_EQ(Ranks(), before);
        // Four cash accounts and one share account.
        EXPECT_EQ(Rows("ComptesCourants") + Rows("ComptesTitres"), 5);
        EXPECT_TRUE(f.year.GetAutoCommit()); // no transaction left open
    }
}

TEST_F(AccountListTest, DeletingRemovesTheAccountsRowsAndRenumbersTheOthers) {
    // Transfers naming the account as third party do not keep it.
    f.AddMovement("Mouvements", "Compte joint", "Livret 3%", "Transfer sent", "Transfer");
    DeleteAccountResult r = DeleteAccount(f.year, "Livret 3%");
    ASSERT_EQ(r.outcome, DeleteOutcome::Deleted) << r.error;
    EXPECT_EQ(r.type, "Savings");
    r = DeleteAccount(f.year, "US$ shares");
    ASSERT_EQ(r.outcome, DeleteOutcome::Deleted) << r.error;
    // Ranks 0, 2 and 4 are left after the two deletions and close up to 0, 1 and 2.
    EXPECT_EQ(Ranks(), (std::vector<wxString>{"Compte joint=0", kQuoted + "=1", "A*B=2"}));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants WHERE Compte = ?", "Livret 3%"), 0);
    EXPECT_EQ(Rows("ComptesTitres"), 0);
    // Its own table keeps the ranks it had: only the display order is renumbered.
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesCourants WHERE Compte = ?", "A*B"), "4");
}

// Family is a prefix of Family2, so matching group rows by prefix alone would take the other
// group's rows as well.
TEST_F(AccountListTest, DeletingAConsolidatedAccountTakesOnlyItsOwnRows) {
    AddConsolidated("Family", {"Compte joint", "A*B"});
    AddConsolidated("Family2", {"Compte joint"});
    const DeleteAccountResult r = DeleteAccount(f.year, "Family");
    ASSERT_EQ(r.outcome, DeleteOutcome::Deleted) << r.error;
    // The member rows are expected first and the group's own row last, although that row was
    // inserted first.
    EXPECT_EQ(r.removedGroupRows, (std::vector<wxString>{"Family:Compte joint", "Family:A*B", "Family"}));
    EXPECT_EQ(ColumnTexts(f.year, "SELECT CompteConsolide FROM ComptesConsolides ORDER BY 1"),
              (std::vector<wxString>{"Family2", "Family2:Compte joint"}));
    // Family held rank 5 and Family2 rank 6, so Family2 moves down by one.
    EXPECT_EQ(Ranks().back(), "Family2=5");
    EXPECT_EQ(Rows("ComptesCourants"), 4);
}

TEST_F(AccountListTest, AFailedDeletionChangesNothing) {
    // Blocking the delete on TousLesComptes alone shows whether the row in ComptesCourants
    // survives too.
    f.year.ExecuteUpdate(
        "CREATE TRIGGER keep BEFORE DELETE ON TousLesComptes BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const std::vector<wxString> before = Ranks();
    DeleteAccountResult r = DeleteAccount(f.year, "Livret 3%");
    EXPECT_EQ(r.outcome, DeleteOutcome::Failed);
    EXPECT_NE(r.error.Find("kept"), wxNOT_FOUND);
    EXPECT_EQ(Rows("ComptesCourants"), 4);
    EXPECT_EQ(Ranks(), before);
    // The trigger has to go first, or it could be the cause of the next failure.
    f.year.ExecuteUpdate("DROP TRIGGER keep");
    // An account that is not stored is a failure, never a deletion.
    EXPECT_EQ(DeleteAccount(f.year, "Nobody").outcome, DeleteOutcome::Failed);
}

TEST_F(AccountListTest, ApplyingAnOrderWritesEveryTableInOneTransaction) {
    AddConsolidated("Family", {"Compte joint"});
    // The '\0' turns off wxSplit's escape character. Ranks run through one sequence across cash,
    // share and consolidated accounts, so this order gives Family 0, US$ shares 1 and the quoted
    // name 5.
    const wxArrayString order = wxSplit("Family|US$ shares|A*B|Compte joint|Livret 3%|" + kQuoted, '|', '\0');
    wxString error;
    ASSERT_TRUE(ApplyAccountOrder(f.year, order, error)) << error;
    EXPECT_EQ(Ranks().front(), "Family=0");
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesTitres WHERE Compte = ?", "US$ shares"), "1");
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesCourants WHERE Compte = ?", "A*B"), "2");
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesCourants WHERE Compte = ?", kQuoted), "5");

    // A failure half way keeps the whole old order.
    const std::vector<wxString> before = Ranks();
    f.year.ExecuteUpdate("CREATE TRIGGER stop BEFORE UPDATE ON TousLesComptes WHEN NEW.Compte = 'Livret 3%' "
                         "BEGIN SELECT RAISE(ABORT, 'stopped'); END");
    wxArrayString reversed;
    // The test reads i before lowering it, so the unsigned index stops after element 0.
    for (size_t i = order.size(); i-- > 0;)
        reversed.Add(order[i]);
    EXPECT_FALSE(ApplyAccountOrder(f.year, reversed, error));
    EXPECT_EQ(Ranks(), before);
    // In the reversed order this account comes first, so a rank of 0 here would mean part of the
    // new order was kept.
    EXPECT_EQ(f.Text("SELECT Rank FROM ComptesCourants WHERE Compte = ?", kQuoted), "5");
}

TEST(AccountOrder, MovesFollowTheSelectionAndStopAtTheEnds) {
    AccountOrder order(wxSplit("A,B,C", ','));
    order.MoveUp(); // nothing selected: nothing moves
    EXPECT_FALSE(order.Changed());
    order.Select(1);
    EXPECT_TRUE(order.CanMoveUp());
    order.MoveUp();
    EXPECT_EQ(order.Names(), wxSplit("B,A,C", ','));
    // Reaching an end drops the selection, which is why neither move is possible afterwards.
    EXPECT_EQ(order.Selection(), -1);
    EXPECT_FALSE(order.CanMoveUp());
    EXPECT_FALSE(order.CanMoveDown());
    EXPECT_TRUE(order.Changed());
    order.Select(0);
    order.MoveDown();
    EXPECT_EQ(order.Names(), wxSplit("A,B,C", ','));
    // Away from the ends the selection follows the moved name, so a second MoveDown carries B on
    // to the last place.
    EXPECT_EQ(order.Selection(), 1);
    order.MoveDown();
    EXPECT_EQ(order.Names(), wxSplit("A,C,B", ','));
    EXPECT_EQ(order.Selection(), -1);
    // An account deleted and one added elsewhere: the user's order stays for the others.
    order.SyncWith(wxSplit("B,C,D", ','));
    // A is dropped from A,C,B, the edited order C,B stays, and the new D goes to the end.
    EXPECT_EQ(order.Names(), wxSplit("C,B,D", ','));
    EXPECT_TRUE(order.Changed());
}

// A row belongs to a group when it equals the name or starts with the name and a colon.
// Family:Family2 is therefore a row of Family, and the partial name Famil matches nothing.
TEST(AccountListRows, AGroupsRowsAreMatchedByItsExactName) {
    const wxArrayString rows =
        wxSplit("Family2,Family2:Bank,Family,Family:Bank,Fam,Fam:Cash,Family:Family2", ',');
    EXPECT_EQ(RowsOfGroup(rows, "Family"), wxSplit("Family,Family:Bank,Family:Family2", ','));
    EXPECT_EQ(RowsOfGroup(rows, "Fam"), wxSplit("Fam,Fam:Cash", ','));
    EXPECT_TRUE(RowsOfGroup(rows, "Famil").empty());
}

TEST(AccountListLists, RemovingAnAccountKeepsTheTypesParallel) {
    // Names and types share an index, so removing B must also remove Stocks. The cash and share
    // lists hold names only.
    wxArrayString names = wxSplit("A,B,C", ','), types = wxSplit("Checking,Stocks,Savings", ',');
    wxArrayString cash = wxSplit("A,C", ','), shares = wxSplit("B", ',');
    // The struct holds pointers, so the calls below change these local arrays.
    AccountLists lists{&names, &types, &cash, &shares};
    RemoveAccountFromLists("B", lists);
    EXPECT_EQ(names, wxSplit("A,C", ','));
    EXPECT_EQ(types, wxSplit("Checking,Savings", ','));
    EXPECT_EQ(cash, wxSplit("A,C", ','));
    EXPECT_TRUE(shares.empty());

    ApplyOrderToLists(wxSplit("C,A", ','), lists);
    EXPECT_EQ(names, wxSplit("C,A", ','));
    EXPECT_EQ(types, wxSplit("Savings,Checking", ','));
    EXPECT_EQ(cash, wxSplit("C,A", ','));
}

// A displayed name that is still listed is the only candidate. One that is no longer listed makes
// all the remaining names candidates, and an empty list sets noneLeft.
TEST(AccountListLists, TheShownAccountChangesOnlyWhenItIsGone) {
    const wxArrayString names = wxSplit("A,B", ',');
    AccountToShow show = AccountToShowAfterList("B", "C", names);
    EXPECT_FALSE(show.displayedGone);
    EXPECT_EQ(show.candidates, wxSplit("B", ','));
    for (const char* displayed : {"C", "Old name"}) {
        show = AccountToShowAfterList(displayed, "C", names);
        EXPECT_TRUE(show.displayedGone);
        EXPECT_EQ(show.candidates, names);
    }
    show = AccountToShowAfterList("C", "C", wxArrayString());
    EXPECT_TRUE(show.noneLeft);
}

} // namespace
