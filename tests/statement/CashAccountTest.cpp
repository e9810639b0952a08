// What the statement reads of an account and of the year besides its rows.
#include "statement/CashAccount.h"
#include "common/MembershipFee.h"
#include "datastore/SharedLists.h"

#include "tests/support/StatementBook.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <wx/translation.h>

namespace {

// Puts one loan account into the book and expects each of its values back through
// ReadCashAccountSettings. The two single-value readers, ReadAccountType and ReadAccountCurrency,
// must agree with that result.
TEST(CashAccount, SettingsOfTheAccountRow) {
    StatementBook book;
    // The initializer goes by position: the first "N" is read back as realOpeningBalance and the
    // second as active. Amounts are in cents, so -1500000 is a debt of 15 000,00, and the
    // statement day is given as the text "15" but read as the number 15.
    BookAccount loan{"Prêt auto", "Loan", -1500000, "N", "N", 50000, "USD", "15", 9, 8};
    // FromUTF8 decodes the accent the same way under any locale, which a plain char literal does
    // not. The apostrophe added here shows that the name survives being looked up in SQL.
    loan.name = wxString::FromUTF8("Prêt l'auto");
    book.AddAccount(loan);
    const CashAccountSettings s = ReadCashAccountSettings(book.db, loan.name);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.type, "Loan");
    EXPECT_EQ(s.openingBalance, -1500000);
    EXPECT_FALSE(s.realOpeningBalance);
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.authorizedLimit, 50000);
    EXPECT_EQ(s.currency, "USD");
    EXPECT_EQ(s.statementDay, 15);
    EXPECT_EQ(s.bank, "Banque Test");
    EXPECT_EQ(s.monthStartOfExercise, 9);
    EXPECT_EQ(s.monthEndOfExercise, 8);
    EXPECT_EQ(ReadAccountType(book.db, loan.name), "Loan");
    EXPECT_EQ(ReadAccountCurrency(book.db, loan.name), "USD");

    // No row: nothing found, nothing invented.
    book.AddAccount({"Tout", "Consolidation"});
    // The readers differ on a consolidated account: the settings come back with found false and a
    // zero balance, while ReadAccountType still knows its type. An unknown name gives an empty
    // type, not an exception.
    const CashAccountSettings none = ReadCashAccountSettings(book.db, "Tout");
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.openingBalance, 0);
    EXPECT_EQ(ReadAccountType(book.db, "Tout"), "Consolidation");
    EXPECT_EQ(ReadAccountType(book.db, "Nobody"), "");
}

// What the QIF import's account choice reads: the cash accounts by rank, an account's type and
// rank, and whether it holds posted rows (pending ones do not count).
TEST(CashAccount, CashAccountsByRankAndPostedRows) {
    StatementBook book;
    book.AddAccount({"Tout", "Consolidation"});
    // Zoe is added first but gets the last rank below, so the order of insertion cannot pass for
    // the order by rank.
    for (const char* name : {"Zoe", "Abel", "O'Neil"})
        book.AddAccount({name, "Savings"});
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET Rank = 2 WHERE Compte = 'Zoe'");
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET Rank = 1 WHERE Compte = 'O''Neil'");
    // SQLite sorts NULL before any number, so Abel comes ahead of rank 1, and the settings give
    // that missing rank as 0.
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET Rank = NULL WHERE Compte = 'Abel'");
    // The consolidated account "Tout" must not appear among the cash accounts.
    EXPECT_EQ(ReadCashAccountNames(book.db, CashAccountOrder::ByRank),
              wxArrayString(3, std::vector<wxString>{"Abel", "O'Neil", "Zoe"}.data()));
    EXPECT_EQ(ReadCashAccountSettings(book.db, "Zoe").rank, 2);
    EXPECT_EQ(ReadCashAccountSettings(book.db, "Abel").rank, 0);

    // The pending row goes in first, while the account holds nothing else. Added after the posted
    // row, it could not show that it is ignored.
    book.AddRow({1, "O'Neil", "2024-01-01", 100}, MovementTable::Pending);
    EXPECT_FALSE(HasPostedTransactions(book.db, "O'Neil"));
    book.AddRow({2, "O'Neil", "2024-01-02", 100});
    EXPECT_TRUE(HasPostedTransactions(book.db, "O'Neil"));
    // Zoe has no rows, so O'Neil's posted row must not count for another account.
    EXPECT_FALSE(HasPostedTransactions(book.db, "Zoe"));
}

TEST(CashAccount, ListsOfAnAssociationsBooks) {
    StatementBook book;
    book.AddAccount({"Club"});
    book.AddRow({1, "Club", "2024-01-01", 100, "C", "Deposit cash", "Martin", MembershipFeeCategory(), "", "",
                 "", "12"});
    book.AddRow({2, "Club", "2024-01-02", 100, "D", "Check", "Durand", "Food", "", "", "", "0"});
    book.AddRow({3, "Club", "2024-01-03", 100, "D", "Check", "Durand", "Food", "", "", "", "12"});
    // The ledger number is the last value of a row. "0" is left out as no number, and "12", used
    // by two rows, is listed twice: the list has one entry for each numbered row, not for each
    // distinct number.
    EXPECT_EQ(ReadUsedLedgerNumbers(book.db), wxArrayString(2, std::vector<wxString>{"12", "12"}.data()));
    EXPECT_TRUE(HasMembershipFees(book.db));

    // A card is a number after the year's prefix: "12" or an empty card holds none.
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Durand', ''), ('Aubert', '12'), "
                          "('Zoe', NULL), ('Yves', '2024-')");
    // Four forms count as no card: an empty text, "12" without a prefix, NULL, and "2024-" with
    // nothing after its prefix.
    EXPECT_FALSE(HasMemberCards(book.db));
    book.db.ExecuteUpdate("DELETE FROM Tiers WHERE Tier IN ('Zoe', 'Yves')");
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2024-0042'), "
                          "('Bernard', '2023-0007')");
    EXPECT_TRUE(HasMemberCards(book.db));
    wxArrayString parties, cards;
    // An entry from an earlier use must be gone after the read, so the reader replaces the
    // contents of the arrays and does not append to them.
    parties.Add("stale");
    ReadThirdPartiesAndCardNumbers(book.db, parties, cards);
    // Names come sorted, and those without a card stay in: Durand has an empty one and Aubert has
    // "12".
    EXPECT_EQ(parties,
              wxArrayString(4, std::vector<wxString>{"Aubert", "Bernard", "Durand", "Martin"}.data()));
    // "2023-0007" gives "0007" and "2024-0042" gives "0042". Names without a card leave no gap, so
    // the two arrays are not parallel: cards[0] belongs to Bernard, who is parties[1].
    EXPECT_EQ(cards, wxArrayString(2, std::vector<wxString>{"0007", "0042"}.data()));
}

TEST(CashAccount, MembershipFeesAreFoundByTheCategoryOfTheUsersLanguage) {
    StatementBook book;
    book.AddAccount({"Club"});
    book.AddRow({1, "Club", "2024-01-01", 100, "C", "Deposit cash", "Martin", "0 Cotisation"});
    // No translations are set yet, so the category keeps its English text and the French row is
    // not taken for a fee.
    EXPECT_EQ(MembershipFeeCategory(), "Membership Fee");
    EXPECT_FALSE(HasMembershipFees(book.db)); // an English-language base names its fees in English
    // The French catalog built next to the program.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    // Set takes ownership of the object, which is why nothing here deletes it.
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    const bool loaded = translations->AddCatalog("fr_FR");
    // The results are kept in locals and checked only after the reset. ASSERT_TRUE leaves the test
    // at once on failure, and leaving with French still set would change the category name for the
    // tests that follow.
    const wxString french = MembershipFeeCategory();
    const bool found = HasMembershipFees(book.db);
    // Setting null deletes the French translations and brings the English category name back.
    wxTranslations::Set(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(french, "0 Cotisation");
    EXPECT_TRUE(found);
}

TEST(CashAccount, MembershipFeesAreFoundWhateverTheLetterCaseOfTheirCategory) {
    // The category dialog capitalises the names it is given: a fee category typed there is stored
    // "Membership fee". The dialog's test and the year's test agree on every form.
    const std::pair<const char*, bool> cases[] = {
        {"Membership Fee", true},   {"Membership fee", true},
        {"MEMBERSHIP FEE", true},   {"membership fEE", true},
        {"Membership Fees", false}, {" Membership Fee", false},
        {"Membership", false},      {"Food", false},
    };
    // The comparison ignores letter case and nothing else: a plural "s", a leading space or a
    // shortened name is another category.
    StatementBook book;
    book.AddAccount({"Club"});
    for (const auto& [stored, fee] : cases) {
        SCOPED_TRACE(stored);
        // The year must hold this case's row alone. A fee row left from the case before would keep
        // HasMembershipFees true for "Food".
        book.db.ExecuteUpdate("DELETE FROM Mouvements");
        book.AddRow({1, "Club", "2024-01-01", 100, "C", "Deposit cash", "Martin", stored});
        EXPECT_EQ(IsMembershipFeeCategory(stored), fee);
        EXPECT_EQ(HasMembershipFees(book.db), fee);
    }
}

// The remembered answer follows every write: of the same connection, and of another one.
TEST(CashAccount, MembershipFeesOfTheYearFollowEveryWrite) {
    StatementBook book;
    book.AddAccount({"Club"});
    book.AddRow({1, "Club", "2024-01-01", 100, "C", "Deposit cash", "Martin", "Food"});
    // YearAnswer is given the reader itself and asks it when needed. The two calls below, with no
    // write between them, must give the same answer.
    YearAnswer fees(HasMembershipFees);
    EXPECT_FALSE(fees.Has(book.db));
    EXPECT_FALSE(fees.Has(book.db));
    // An update changes the answer without changing the number of rows, so a row count is not
    // enough to tell that the remembered answer is out of date.
    book.db.ExecuteUpdate("UPDATE Mouvements SET Categorie = '" + MembershipFeeCategory() + "'");
    EXPECT_TRUE(fees.Has(book.db));
    {
        // SQLite's count of changes belongs to one connection and does not see this delete. The
        // remembered answer must notice it some other way.
        wxSQLite3Database other;
        // Without the create flag, a wrong path fails here instead of making a new empty file.
        other.Open(book.db.GetDatabaseFilename("main"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        other.ExecuteUpdate("DELETE FROM Mouvements");
    }
    EXPECT_FALSE(fees.Has(book.db));
    book.AddRow({2, "Club", "2024-01-02", 100, "C", "Deposit cash", "Durand", MembershipFeeCategory()});
    EXPECT_TRUE(fees.Has(book.db));
}

// The lists a display keeps between clicks are those a fresh read gives, whatever changed since:
// the table by this connection or by another, the other year's file, or the lists themselves.
TEST(CashAccount, ThirdPartiesOfTheYearAreThoseOfAFreshRead) {
    StatementBook book, otherYear;
    book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2024-0042'), ('Durand', '')");
    otherYear.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Zola', '2023-0001')");
    const wxString path = book.db.GetDatabaseFilename("main");
    // Opens a second connection for a single write and closes it on return, so nothing stays open
    // when the lists are read again.
    const auto writeFromAnotherConnection = [&](const char* sql) {
        wxSQLite3Database other;
        other.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        other.ExecuteUpdate(sql);
    };
    struct Case {
        const char* what;
        // Runs just before the read, on the very arrays the case before left filled.
        std::function<void(wxArrayString& parties, wxArrayString& cards)> change;
        std::vector<wxString> parties, cards;
        wxSQLite3Database* db;
    };
    // The cases build on one another and must keep their order: Aubert, added by the second, is
    // expected in each later case on the first file, and Martin, removed by the third, no longer
    // is.
    const std::vector<Case> cases = {
        {"nothing changed", [](wxArrayString&, wxArrayString&) {}, {"Durand", "Martin"}, {"0042"}, &book.db},
        {"a name added by this connection",
         [&](wxArrayString&, wxArrayString&) {
             book.db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Aubert', '2024-0007')");
         },
         {"Aubert", "Durand", "Martin"}, {"0007", "0042"}, &book.db},
        {"a name removed by another connection",
         [&](wxArrayString&, wxArrayString&) { writeFromAnotherConnection("DELETE FROM Tiers WHERE Tier = 'Martin'"); },
         {"Aubert", "Durand"}, {"0007"}, &book.db},
        {"the caller added a name", [](wxArrayString& parties, wxArrayString&) { parties.Add("Typed"); },
         {"Aubert", "Durand"}, {"0007"}, &book.db},
        {"the caller sorted the names the other way",
         [](wxArrayString& parties, wxArrayString&) { parties.Sort(true); }, {"Aubert", "Durand"}, {"0007"},
         &book.db},
        {"the caller emptied the card numbers", [](wxArrayString&, wxArrayString& cards) { cards.Clear(); },
         {"Aubert", "Durand"}, {"0007"}, &book.db},
        {"another year's file", [](wxArrayString&, wxArrayString&) {}, {"Zola"}, {"0001"}, &otherYear.db},
        {"back to the first file", [](wxArrayString&, wxArrayString&) {}, {"Aubert", "Durand"}, {"0007"},
         &book.db},
    };
    // One object and one pair of arrays serve the whole loop, so each case starts from what the
    // last one kept.
    ThirdPartiesOfYear kept;
    wxArrayString parties, cards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(parties, cards);
        kept.Read(*c.db, parties, cards);
        // The comparison covers order as well as content. Names sorted the other way have the
        // right count and still must be put back.
        EXPECT_EQ(parties, wxArrayString(c.parties.size(), c.parties.data()));
        EXPECT_EQ(cards, wxArrayString(c.cards.size(), c.cards.data()));
        // Asked again at once, the lists stay as they are.
        kept.Read(*c.db, parties, cards);
        EXPECT_EQ(parties, wxArrayString(c.parties.size(), c.parties.data()));
        EXPECT_EQ(cards, wxArrayString(c.cards.size(), c.cards.data()));
    }
}

TEST(CashAccount, BlankMarkKeepsTheYearFromBeingReconciled) {
    StatementBook book;
    book.AddAccount({"A"});
    EXPECT_FALSE(HasMembershipFees(book.db));
    book.AddRow({1, "A", "2024-01-01", 100, "D", "Check", "X", "Food", "R"});
    EXPECT_FALSE(HasBlankReconciliationMark(book.db));
    // A single space is a mark that is neither empty nor "R". One such row is enough to turn the
    // answer to true.
    book.AddRow({2, "A", "2024-01-01", 100, "D", "Check", "X", "Food", " "});
    EXPECT_TRUE(HasBlankReconciliationMark(book.db));
}

} // namespace
