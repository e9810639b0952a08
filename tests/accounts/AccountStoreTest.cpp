/*
 * Exercises how a filled-in account form becomes database rows, whether by insert, update or
 * rename, for cash and share accounts. Each test builds a request with StoreNew or Existing,
 * usually edits a few entry fields, calls StoreAccount and compares the tables through SQL. A
 * request for an existing account carries the stored values next to the edited ones, so it has to
 * be built again after each write. ApplyStoreToLists then brings the in-memory name and type lists
 * into step with the result, and must leave them alone when the store failed.
 */
#include "accounts/AccountStore.h"

#include "common/Amounts.h"

#include "tests/support/AccountsFixture.h"

#include <gtest/gtest.h>

namespace {

// No account is seeded here: each test adds its own, and the order of those calls decides the
// ranks it expects.
class AccountStoreTest : public ::testing::Test {
protected:
    // Gives a complete cash form that tests then alter field by field. The days 25, 3 and 28 and
    // the ranks 3, 1 and 2 differ from one another within their group, so a value written to the
    // wrong column shows up.
    AccountEntry CashEntry(const wxString& name, const wxString& type = "Checking") {
        AccountEntry e;
        e.name = name;
        e.typeName = type;
        e.bank = wxString::FromUTF8("Crédit d'Ici");
        e.accountNumber = "FR76 0001";
        e.currency = "USD";
        e.balanceText = "1234,56";
        e.limitText = "0";
        e.cardCutoffDay = "25";
        e.cardDebitDay = "3";
        e.statementDay = "28";
        e.rankInstrument = "3";
        e.rankDateOperation = "1";
        e.rankMontant = "2";
        return e;
    }
    // Passes pointers to the fixture's term lists, so a test can change a translation before the
    // call and have it take effect.
    StoreResult StoreNew(const AccountEntry& e) {
        AccountStoreRequest req;
        req.entry = e;
        req.englishTerms = &f.english;
        req.translatedTerms = &f.translated;
        return StoreAccount(f.year, req);
    }
    // The request the dialog makes for an existing account, its fields as they were shown.
    AccountStoreRequest Existing(const wxString& name) {
        // The stored copy and the entry are filled from the same read. Sent back unedited, the
        // request must therefore come out as NothingChanged, and any edit a test makes is the only
        // difference.
        AccountStoreRequest req;
        req.isExisting = true;
        req.storedName = name;
        AccountEntry& e = req.entry;
        e.name = name;
        // The type decides which table is read: Stocks loads a share account, anything else a cash
        // account.
        e.typeName = LookUpAccountType(f.year, name);
        if (e.typeName == "Stocks") {
            // EXPECT is used because the ASSERT macros return without a value and so cannot stand
            // in a function that returns one.
            EXPECT_TRUE(LoadShareAccount(f.year, name, req.storedShare));
            e.bank = req.storedShare.etablissement;
            e.accountNumber = req.storedShare.numeroDeCompte;
            e.associatedAccount = req.storedShare.compteAssocie;
            e.active = req.storedShare.modifiable == "Y";
            return req;
        }
        StoredCashAccount& s = req.storedCash;
        EXPECT_TRUE(LoadCashAccount(f.year, name, s));
        // Turns stored cents into the text a user would see. StoreAccount converts it back, so the
        // round trip must lose nothing, or an untouched form would count as changed.
        e.balanceText = CentsTextToAmountText(s.soldeInitial, true);
        e.limitText = CentsTextToAmountText(s.authorizedLimit, true);
        e.currency = s.currency;
        e.cardCutoffDay = s.cardCutoffDay;
        // A stored 99 means month end. It is shown as a flag with an empty day field, so the day
        // text alone cannot tell month end from no day at all.
        e.debitMonthEnd = s.cardDebitDay == "99";
        e.cardDebitDay = e.debitMonthEnd ? wxString() : s.cardDebitDay;
        e.statementMonthEnd = s.jourReleve == "99";
        e.statementDay = e.statementMonthEnd ? wxString() : s.jourReleve;
        e.bank = s.etablissement;
        e.accountNumber = s.numeroDeCompte;
        e.rankInstrument = s.rankInstrument;
        e.rankDateOperation = s.rankDateOperation;
        e.rankMontant = s.rankMontant;
        e.monthStart = s.monthStartOfExercise;
        e.monthEnd = s.monthEndOfExercise;
        e.memberCards = s.nCarte == "Y";
        e.ledger = s.numGL == "Y";
        e.active = s.modifiable == "Y";
        return req;
    }
    wxString Cash(const char* column, const wxString& account) {
        // The column name has to be formatted in, while the account is bound as a value, so names
        // with apostrophes or percent signs work.
        return f.Text(wxString::Format("SELECT %s FROM ComptesCourants WHERE Compte = ?", column), account);
    }
    AccountsFixture f;
};

// The three accounts added first hold ranks 0 to 2 across both kinds, so the new one must get 3.
TEST_F(AccountStoreTest, NewCashAccountTakesTheNextRankAndEveryColumn) {
    f.AddCashAccount("Compte joint", "Checking");
    f.AddCashAccount("Livret A", "Savings");
    f.AddShareAccount("PEA", "Compte joint");
    // The lists have to be loaded before the store, because ApplyStoreToLists adds the new account
    // to what they already hold.
    f.LoadLists();
    AccountLists lists{&f.names, &f.types, &f.cash, &f.shares};

    AccountEntry e = CashEntry(wxString::FromUTF8("Prêt d'Anna"), "Loan");
    e.limitText = "500,00";
    // The flag with an empty day must be stored as 99, as the table below expects.
    e.debitMonthEnd = true;
    e.cardDebitDay.clear();
    e.memberCards = true;
    e.monthStart = "4";
    e.monthEnd = "3";
    e.active = false;
    StoreResult r = StoreNew(e);
    ASSERT_EQ(r.outcome, StoreOutcome::Stored) << r.error;
    EXPECT_EQ(r.path, StorePath::NewCash);
    EXPECT_EQ(r.rank, 3);
    // A new account has no former name, hence the empty string.
    ApplyStoreToLists(r, wxString(), lists);

    const wxString name = wxString::FromUTF8("Prêt d'Anna");
    // SoldeReel and Matched have no matching field set in the entry, yet both are expected as Y.
    // The amounts are in cents: 1234,56 gives 123456 and 500,00 gives 50000.
    struct {
        const char* column;
        wxString value;
    } expected[] = {
        {"SoldeInitial", "123456"},
        {"CardCutoffDay", "25"},
        {"CardDebitDay", "99"},
        {"Rank", "3"},
        {"Type", "Loan"},
        {"Etablissement", wxString::FromUTF8("Crédit d'Ici")},
        {"NumeroDeCompte", "FR76 0001"},
        {"SoldeReel", "Y"},
        {"Modifiable", "N"},
        {"Matched", "Y"},
        {"JourReleve", "28"},
        {"RankInstrument", "3"},
        {"RankDateOperation", "1"},
        {"RankMontant", "2"},
        {"MonthStartOfExercise", "4"},
        {"MonthEndOfExercise", "3"},
        {"NCarte", "Y"},
        {"NumGL", "N"},
        {"Currency", "USD"},
        {"AuthorizedLimit", "50000"},
    };
    for (const auto& c : expected)
        EXPECT_EQ(Cash(c.column, name), c.value) << c.column;
    // Read back as text, a stored string and a stored number look the same, so the column's
    // storage type is checked separately.
    EXPECT_EQ(f.Count("SELECT typeof(SoldeInitial) = 'integer' FROM ComptesCourants WHERE Compte = ?", name),
              1);
    EXPECT_EQ(
        f.Text("SELECT Type || '|' || Rank || '|' || Currency FROM TousLesComptes WHERE Compte = ?", name),
        "Loan|3|USD");
    EXPECT_EQ(f.names.Last(), name);
    EXPECT_EQ(f.types.Last(), "Loan");
    EXPECT_EQ(f.cash.Last(), name);
    // Only PEA is in the share list: a new cash account must not be added there.
    EXPECT_EQ(f.shares.size(), 1u);

    // A share account then comes right after it.
    AccountEntry s;
    s.name = "Livret 3%";
    s.typeName = "Stocks";
    s.bank = "Courtier";
    s.associatedAccount = "Compte joint";
    StoreResult share = StoreNew(s);
    ASSERT_EQ(share.outcome, StoreOutcome::Stored) << share.error;
    EXPECT_EQ(share.path, StorePath::NewShare);
    // Ranks go on from the cash account just stored, because both kinds share one sequence.
    EXPECT_EQ(share.rank, 4);
    // A new share account starts with Matched at N, where the cash account above got Y.
    EXPECT_EQ(
        f.Text(
            "SELECT CompteAssocie || '|' || Rank || '|' || Modifiable || '|' || Matched FROM ComptesTitres "
            "WHERE Compte = ?",
            "Livret 3%"),
        "Compte joint|4|Y|N");
    EXPECT_EQ(f.Text("SELECT Rank FROM TousLesComptes WHERE Compte = ?", "Livret 3%"), "4");
    ApplyStoreToLists(share, wxString(), lists);
    EXPECT_EQ(f.shares.Last(), "Livret 3%");
    EXPECT_EQ(f.types.Last(), "Stocks");
}

TEST_F(AccountStoreTest, AmountsBecomeCentsUnderTheSeparatorSetting) {
    // An empty balance counts as zero, and a single decimal digit means tenths, so -12,3 gives
    // -1230. Grouping dots, commas and spaces are dropped. In the last row the limit 1.234,5 gives
    // 123450 although the comma flag is off, so the limit does not follow that flag.
    struct {
        const char* balance;
        bool comma;
        const char* limit;
        const char* balanceCents;
        const char* limitCents;
    } cases[] = {
        {"1234,56", true, "500,00", "123456", "50000"},
        {"", true, "0", "0", "0"},
        {"1234.5", false, "500", "123450", "50000"},
        {"-12,3", true, "0,00", "-1230", "0"},
        {"1.234,56", true, "1 234", "123456", "123400"},
        {"1,234.56", false, "1.234,5", "123456", "123450"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter keeps the names distinct, and after the loop it equals the number of
        // accounts stored.
        AccountEntry e = CashEntry(wxString::Format("Compte %d", n++), "Loan");
        e.balanceText = c.balance;
        e.commaSeparator = c.comma;
        e.limitText = c.limit;
        ASSERT_EQ(StoreNew(e).outcome, StoreOutcome::Stored);
        EXPECT_EQ(Cash("SoldeInitial", e.name), c.balanceCents) << c.balance;
        EXPECT_EQ(Cash("AuthorizedLimit", e.name), c.limitCents) << c.limit;
    }
    // Text that is not an amount, or blanks for a name, is refused: nothing is written.
    AccountEntry cut = CashEntry("Compte cut", "Loan");
    // Three decimals are refused rather than rounded or cut to 1234.56.
    cut.balanceText = "1234.567";
    EXPECT_EQ(StoreNew(cut).outcome, StoreOutcome::Failed);
    AccountEntry blank = CashEntry("   ");
    EXPECT_EQ(StoreNew(blank).outcome, StoreOutcome::Failed);
    // The count still equals the number of accepted cases, so neither refused entry left a row
    // behind.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes"), n);
    // Blanks around a name are not part of it.
    ASSERT_EQ(StoreNew(CashEntry("  Livret  ")).outcome, StoreOutcome::Stored);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes WHERE Compte = 'Livret'"), 1);
}

// Cash and share accounts share one set of names, so both kinds are tried against a name held by
// each kind.
TEST_F(AccountStoreTest, ANameAnotherAccountBearsIsRefusedAndNothingIsWritten) {
    f.AddCashAccount("Compte joint", "Checking");
    f.AddShareAccount("PEA", "Compte joint");
    f.AddCashAccount("Livret A", "Savings");
    for (const char* taken : {"Compte joint", "PEA"}) {
        StoreResult r = StoreNew(CashEntry(taken));
        EXPECT_EQ(r.outcome, StoreOutcome::NameTaken) << taken;
        // The bank and associated account are left unset, and the answer must still be NameTaken.
        AccountEntry share;
        share.name = taken;
        share.typeName = "Stocks";
        EXPECT_EQ(StoreNew(share).outcome, StoreOutcome::NameTaken) << taken;
    }
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes"), 3);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants"), 2);

    AccountStoreRequest rename = Existing("Livret A");
    rename.entry.name = "PEA";
    EXPECT_EQ(StoreAccount(f.year, rename).outcome, StoreOutcome::NameTaken);
    // The lookup goes by the old name, so getting that name back proves the row was not renamed.
    EXPECT_EQ(Cash("Compte", "Livret A"), "Livret A");

    // Names are compared with case, so the capitals make this a different account and the cash
    // count rises from 2 to 3.
    EXPECT_EQ(StoreNew(CashEntry("COMPTE JOINT")).outcome, StoreOutcome::Stored);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants"), 3);
}

TEST_F(AccountStoreTest, UpdateWritesOnlyWhatChanged) {
    f.AddCashAccount("Compte joint", "Checking"); // debit day 15, statement day 5
    AccountStoreRequest same = Existing("Compte joint");
    EXPECT_EQ(StoreAccount(f.year, same).outcome, StoreOutcome::NothingChanged);

    // With 99 in both columns the form shows two flags and two empty day fields. Comparing only
    // the day text with the stored 99 would wrongly see a change.
    f.year.ExecuteUpdate("UPDATE ComptesCourants SET CardDebitDay = '99', JourReleve = '99'");
    EXPECT_EQ(StoreAccount(f.year, Existing("Compte joint")).outcome, StoreOutcome::NothingChanged);
    // Puts back the days 15 and 5, which the checks after the bank edit rely on.
    f.year.ExecuteUpdate("UPDATE ComptesCourants SET CardDebitDay = '15', JourReleve = '5'");

    AccountStoreRequest bank = Existing("Compte joint");
    // Only the bank differs, so the debit and statement days must come through untouched.
    bank.entry.bank = "Autre banque";
    StoreResult r = StoreAccount(f.year, bank);
    EXPECT_EQ(r.outcome, StoreOutcome::Stored);
    EXPECT_EQ(r.path, StorePath::CashUpdate);
    EXPECT_EQ(Cash("Etablissement", "Compte joint"), "Autre banque");
    EXPECT_EQ(Cash("CardDebitDay", "Compte joint"), "15");
    EXPECT_EQ(Cash("JourReleve", "Compte joint"), "5");

    AccountStoreRequest monthEnd = Existing("Compte joint");
    monthEnd.entry.statementMonthEnd = true;
    monthEnd.entry.statementDay.clear();
    StoreAccount(f.year, monthEnd);
    EXPECT_EQ(Cash("JourReleve", "Compte joint"), "99");

    // The previous store left 99, so the form opens with the flag set and no day. Taking the flag
    // away without typing a day is stored as 0, distinct from month end.
    AccountStoreRequest cleared = Existing("Compte joint");
    cleared.entry.statementMonthEnd = false;
    cleared.entry.statementDay.clear();
    StoreAccount(f.year, cleared);
    EXPECT_EQ(Cash("JourReleve", "Compte joint"), "0");

    // The currency is kept in both ComptesCourants and TousLesComptes, so an update has to write
    // the two together.
    AccountStoreRequest currency = Existing("Compte joint");
    currency.entry.currency = "GBP";
    currency.entry.active = false;
    StoreAccount(f.year, currency);
    EXPECT_EQ(Cash("Currency", "Compte joint"), "GBP");
    EXPECT_EQ(Cash("Modifiable", "Compte joint"), "N");
    EXPECT_EQ(f.Text("SELECT Currency FROM TousLesComptes WHERE Compte = ?", "Compte joint"), "GBP");
}

// The old name can stand as the account of a row, as the third party of a transfer, as a share
// account's current account, in a budget line or after the colon in a group row. A rename has to
// reach each of these, and leave alone text that merely looks the same.
TEST_F(AccountStoreTest, CashRenameCarriesEveryRowThatNamesTheAccount) {
    f.AddCashAccount("Compte joint", "Checking");
    f.AddCashAccount("Livret A", "Savings");
    f.AddShareAccount("PEA", "Compte joint");
    f.AddMovement("Mouvements", "Compte joint", "Boulangerie", "Check", "Food");
    // The two sides of one transfer: the account is in Compte on the first row and in Tier on the
    // second, so both columns need the new name.
    f.AddMovement("Mouvements", "Compte joint", "Livret A", "Transfer sent", "Account to account transfer");
    f.AddMovement("Mouvements", "Livret A", "Compte joint", "Transfer received",
                  "Account to account transfer");
    f.AddMovement("MouvementsEnAttente", "Compte joint", "EDF", "Direct debit", "Energy");
    f.AddMovement("MouvementsEnAttente", "Livret A", "Compte joint", "Transfer received",
                  "Account to account transfer");
    // A person who happens to bear the account's name is not an account.
    f.AddMovement("Mouvements", "Livret A", "Compte joint", "Check", "Gifts");
    // The last row ends in a longer name that begins with the old one. Replacing by prefix or
    // substring would damage it.
    for (const char* row : {"Courant", "Courant:Compte joint", "Courant:Livret A", "Autre:Compte joint X"})
        f.year.ExecuteUpdate(wxString::Format("INSERT INTO CompositeAccounts VALUES ('%s')", row));
    for (const char* row : {"Tous", "Tous:Compte joint"})
        f.year.ExecuteUpdate(
            wxString::Format("INSERT INTO ComptesConsolides (CompteConsolide) VALUES ('%s')", row));
    f.year.ExecuteUpdate("INSERT INTO Budget VALUES ('Food', -300, 'D', 'Compte joint')");
    f.LoadLists();

    // The apostrophe breaks SQL built by pasting text, and the percent sign would act as a
    // wildcard in a LIKE pattern or as a directive in a format string.
    const wxString newName = wxString::FromUTF8("Compte d'Anna 100%");
    AccountStoreRequest req = Existing("Compte joint");
    req.entry.name = newName;
    // Changed in the same edit, to show that a rename also writes the typed fields.
    req.entry.balanceText = "99,99";
    StoreResult r = StoreAccount(f.year, req);
    ASSERT_EQ(r.outcome, StoreOutcome::Stored) << r.error;
    EXPECT_EQ(r.path, StorePath::CashRename);
    AccountLists lists{&f.names, &f.types, &f.cash, &f.shares};
    // The old name tells ApplyStoreToLists which entry to replace.
    ApplyStoreToLists(r, "Compte joint", lists);

    // The numbered parameter ?1 lets one bound value serve both conditions in the pending-row
    // statement. The Transfer% pattern covers sent and received transfers, and leaves out the
    // check whose payee bears the same name.
    const char* const stillOld[] = {
        "SELECT COUNT(*) FROM ComptesCourants WHERE Compte = ?1",
        "SELECT COUNT(*) FROM TousLesComptes WHERE Compte = ?1",
        "SELECT COUNT(*) FROM Mouvements WHERE Compte = ?1",
        "SELECT COUNT(*) FROM MouvementsEnAttente WHERE Compte = ?1 OR Tier = ?1",
        "SELECT COUNT(*) FROM Mouvements WHERE Tier = ?1 AND Instrument LIKE 'Transfer%'",
        "SELECT COUNT(*) FROM ComptesTitres WHERE CompteAssocie = ?1",
        "SELECT COUNT(*) FROM Budget WHERE Compte = ?1",
    };
    for (const char* sql : stillOld)
        EXPECT_EQ(f.Count(sql, "Compte joint"), 0) << sql;
    // The two rows are the check to Boulangerie and the transfer sent to Livret A.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = ?", newName), 2);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Compte = ?", newName), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Tier = ?", newName), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Tier = ?", newName), 1);
    // This is the person with the account's name: a check's payee must not be renamed.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Compte joint' AND Instrument = 'Check'"),
              1);
    EXPECT_EQ(f.Text("SELECT CompteAssocie FROM ComptesTitres"), newName);
    EXPECT_EQ(f.Text("SELECT Compte FROM Budget"), newName);
    EXPECT_EQ(
        f.Count("SELECT COUNT(*) FROM CompositeAccounts WHERE CompositeAccount = ?", "Courant:" + newName),
        1);
    EXPECT_EQ(
        f.Count("SELECT COUNT(*) FROM CompositeAccounts WHERE CompositeAccount = 'Autre:Compte joint X'"), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesConsolides WHERE CompteConsolide = ?", "Tous:" + newName),
              1);

    // Same row, same rank, the columns the dialog does not show kept; the typed fields written.
    EXPECT_EQ(Cash("Rank", newName), "0");
    EXPECT_EQ(f.Text("SELECT Rank FROM TousLesComptes WHERE Compte = ?", newName), "0");
    EXPECT_EQ(Cash("PremierJourReleve", newName), "06");
    EXPECT_EQ(Cash("MajLifeInsurance", newName), "M");
    // The typed 99,99 in cents.
    EXPECT_EQ(Cash("SoldeInitial", newName), "9999");
    EXPECT_EQ(Cash("Type", newName), "Checking");
    // The lists stay parallel: the new name takes the old one's place.
    EXPECT_EQ(f.names[0], newName);
    EXPECT_EQ(f.types[0], "Checking");
    EXPECT_EQ(f.cash[0], newName);
}

TEST_F(AccountStoreTest, AFailedRenameLeavesEveryRowAsItWas) {
    f.AddCashAccount("Compte joint", "Checking");
    f.AddMovement("Mouvements", "Compte joint", "Boulangerie", "Check", "Food");
    f.year.ExecuteUpdate("DROP TABLE Budget"); // fails after the account's own rows were changed
    f.LoadLists();
    // Assigned by value, so it still holds the old names when the lists are compared at the end.
    const wxArrayString namesBefore = f.names;
    AccountStoreRequest req = Existing("Compte joint");
    req.entry.name = "Nouveau";
    StoreResult r = StoreAccount(f.year, req);
    EXPECT_EQ(r.outcome, StoreOutcome::Failed);
    EXPECT_FALSE(r.error.empty());
    // On failure the result carries the stored name, not the one that was asked for.
    EXPECT_EQ(r.name, "Compte joint");
    // Being back in autocommit shows the transaction has ended. The counts that follow show it was
    // rolled back and not committed halfway.
    EXPECT_TRUE(f.year.GetAutoCommit());
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM ComptesCourants WHERE Compte = 'Compte joint'"), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes WHERE Compte = 'Compte joint'"), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Compte joint'"), 1);
    AccountLists lists{&f.names, &f.types, &f.cash, &f.shares};
    // Applying a failed result must change nothing, so a caller can pass on the result without
    // testing it first.
    ApplyStoreToLists(r, "Compte joint", lists);
    EXPECT_EQ(f.names, namesBefore);
}

TEST_F(AccountStoreTest, ANewAccountThatBreaksAConstraintWritesNothing) {
    f.AddCashAccount("Compte joint", "Checking");
    // With this row gone the name no longer counts as taken, so the store gets as far as
    // inserting. It then fails on the row left in ComptesCourants, which gives Failed instead of
    // NameTaken.
    f.year.ExecuteUpdate("DELETE FROM TousLesComptes"); // the name is still in ComptesCourants
    StoreResult r = StoreNew(CashEntry("Compte joint"));
    EXPECT_EQ(r.outcome, StoreOutcome::Failed);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM TousLesComptes"), 0);
    // The message is chosen by path, so the path must be set even when the store fails.
    EXPECT_STREQ(StoreFailureMessage(r.path), "Database Error\n\nAccount not created");
}

// The cash side of a share account is made of rows booked on its current account with the share
// account as Tier. Moving to another current account changes Compte on those rows and leaves Tier
// as it is.
TEST_F(AccountStoreTest, ChangingTheCurrentAccountMovesOnlyThatShareAccountsCashSide) {
    f.AddCashAccount("A", "Checking");
    f.AddCashAccount("B", "Checking");
    f.AddShareAccount("PEA", "A");
    f.AddShareAccount("CTO", "A");
    f.AddMovement("Mouvements", "A", "PEA", "Transfer sent", "Shares bought");
    f.AddMovement("Mouvements", "A", "PEA", "Transfer received", "Shares sold");
    f.AddMovement("Mouvements", "A", "PEA", "Transfer received", "Revenues:Dividends");
    f.AddMovement("Mouvements", "A", "CTO", "Transfer sent", "Shares bought");
    f.AddMovement("Mouvements", "A", "Boulangerie", "Check", "Food");
    // A dividend dated after the cut-off, still pending, and another share account's.
    f.AddMovement("MouvementsEnAttente", "A", "PEA", "Transfer received", "Revenues:Dividends");
    f.AddMovement("MouvementsEnAttente", "A", "CTO", "Transfer received", "Revenues:Dividends");

    AccountStoreRequest req = Existing("PEA");
    req.entry.associatedAccount = "B";
    StoreResult r = StoreAccount(f.year, req);
    ASSERT_EQ(r.outcome, StoreOutcome::Stored) << r.error;
    EXPECT_EQ(r.path, StorePath::ShareUpdate);
    EXPECT_EQ(f.Text("SELECT CompteAssocie FROM ComptesTitres WHERE Compte = 'PEA'"), "B");
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'B' AND Tier = 'PEA'"), 3);
    // Of the five posted rows on A, the three for PEA have moved. The CTO purchase and the
    // Boulangerie check stay.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Compte = 'A'"), 2);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Compte = 'B' AND Tier = 'PEA'"), 1);
    // The pending dividend of CTO still belongs to A, since CTO's own current account did not
    // change.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Compte = 'A' AND Tier = 'CTO'"), 1);

    // Unchanged fields: nothing to write.
    EXPECT_EQ(StoreAccount(f.year, Existing("PEA")).outcome, StoreOutcome::NothingChanged);
    // "No" stays what the user chose.
    AccountStoreRequest inactive = Existing("PEA");
    inactive.entry.active = false;
    StoreAccount(f.year, inactive);
    EXPECT_EQ(f.Text("SELECT Modifiable FROM ComptesTitres WHERE Compte = 'PEA'"), "N");
}

// Combines a new name with a new current account, so the cash-side row must change in both Compte
// and Tier.
TEST_F(AccountStoreTest, ShareRenameKeepsItsRankAndCarriesItsOperationsAndCashSide) {
    f.AddCashAccount("A", "Checking");
    // Added between A and B to hold rank 1. A rename done as delete and append would move it to
    // the end.
    f.AddShareAccount("Titres", "A");
    f.AddCashAccount("B", "Checking");
    f.AddMovement("Mouvements", "A", "Titres", "Transfer sent", "Shares bought");
    f.year.ExecuteUpdate("INSERT INTO MouvementsTitres (Compte, Operation, Titre, Nombre) VALUES ('Titres', "
                         "'Buy', 'ACME', 10)");
    f.LoadLists();

    AccountStoreRequest req = Existing("Titres");
    req.entry.name = "PEA d'Anna";
    req.entry.associatedAccount = "B"; // taken in the same edit
    StoreResult r = StoreAccount(f.year, req);
    ASSERT_EQ(r.outcome, StoreOutcome::Stored) << r.error;
    EXPECT_EQ(r.path, StorePath::ShareRename);
    // Rank 1 is kept and B is the new current account. The valuation 250000 is not part of the
    // edited entry, so it must survive the rename.
    EXPECT_EQ(f.Text("SELECT Rank || '|' || CompteAssocie || '|' || DerniereEvaluation FROM ComptesTitres "
                     "WHERE Compte = ?",
                     "PEA d'Anna"),
              "1|B|250000");
    EXPECT_EQ(f.Text("SELECT Rank FROM TousLesComptes WHERE Compte = ?", "PEA d'Anna"), "1");
    EXPECT_EQ(f.Text("SELECT Compte FROM MouvementsTitres"), "PEA d'Anna");
    EXPECT_EQ(f.Text("SELECT Compte || '|' || Tier FROM Mouvements"), "B|PEA d'Anna");
    AccountLists lists{&f.names, &f.types, &f.cash, &f.shares};
    ApplyStoreToLists(r, "Titres", lists);
    // The list order is A, Titres, B, so the new name belongs at index 1, and at index 0 among the
    // share accounts.
    EXPECT_EQ(f.names[1], "PEA d'Anna");
    EXPECT_EQ(f.shares[0], "PEA d'Anna");
}

TEST_F(AccountStoreTest, ATranslatedTypeIsStoredInEnglish) {
    // The English and translated lists are parallel: the position of a term in one gives its
    // counterpart in the other.
    const int checking = f.english.Index("Checking");
    // Stops the test if the term is absent, since wxNOT_FOUND is -1 and must not be used as an
    // index below.
    ASSERT_NE(checking, wxNOT_FOUND);
    f.translated[checking] = "Compte courant";
    StoreResult r = StoreNew(CashEntry("Courant", "Compte courant"));
    ASSERT_EQ(r.outcome, StoreOutcome::Stored);
    // The result reports the English type as well, which is the text the name and type lists
    // receive.
    EXPECT_EQ(r.storedType, "Checking");
    EXPECT_EQ(Cash("Type", "Courant"), "Checking");
}

} // namespace
