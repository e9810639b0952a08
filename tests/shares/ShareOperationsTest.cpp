/*
 * Checks that share operations keep three places in step: the share rows in MouvementsTitres,
 * their cash twins in Mouvements, both in the yearly file, and the quantity and average cost in
 * Titres of the general file. Tests record an operation, then modify, move or delete it and
 * compare all three, also after a forced failure. Transfers between share accounts write a pair of
 * share rows instead of a cash twin. Costs, fees and cash amounts are whole cents, whereas prices
 * and the average cost are in currency units, hence the factor of 100 in the expected values. The
 * last tests cover the input rules and the dialog position without a database.
 */
#include "shares/ShareOperations.h"

#include "datastore/GeneralDatabase.h"
#include "entry/EntryContext.h"
#include "pending/ShareOperations.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// Works on two share accounts, PEA and CTO, and one current account that takes their cash side.
// The yearly connection stays open during a test, while the transfer and holdings helpers read the
// same folder through its file list.
class ShareOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        MakeYearDatabase(folder.Path("Quendrix2024.db"));
        year.Open(folder.Path("Quendrix2024.db"));
        AddAccount(year, "Compte courant", "Checking", 0);
        AddAccount(year, "PEA", "Stocks", 1);
        AddAccount(year, "CTO", "Stocks", 2);
        // Links both share accounts to the current account; the test of transfer fees later links
        // CTO to another one.
        year.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Compte courant'");
        general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('ACME', 0, 0, 0), "
                              "('O''NEIL', 0, 0, 0)");
    }

    // Builds a row as the entry dialog would, always in PEA. For dividends the quantity argument
    // carries the amount received and cost and fees are ignored. The row has no number yet:
    // recording assigns it, and a test that modifies an operation must set it itself.
    ShareOperationRow Entry(const char* operation, const wxString& quantity, const wxString& cost,
                            const wxString& fees, const wxString& note = wxString(),
                            const wxString& share = "ACME", const wxString& date = "2024-03-01") {
        ShareOperationRow row;
        row.compte = "PEA";
        row.dateOperation = date;
        row.operation = operation;
        row.titre = share;
        row.categorie = "Investments";
        row.note = note;
        const ShareOperationKind kind = ShareOperationKindOf(operation);
        // Converts the typed positive figures into their stored form, for example a sale of 10
        // into -10. A refused figure fails the test here rather than later in a comparison.
        EXPECT_TRUE(kind == ShareOperationKind::Dividends
                        ? FillShareAmounts(kind, "", "", "", quantity, row)
                        : FillShareAmounts(kind, quantity, cost, fees, "", row));
        return row;
    }
    ShareRecordOutcome Record(const ShareOperationRow& row) {
        return RecordShareOperation(year, general, row, "Compte courant");
    }
    // A transfer, with the shares held summed over the folder's files as the program does.
    ShareTransferOutcome Transfer(const ShareTransfer& transfer) {
        return RecordShareTransfer(year, general, transfer, ListDatabaseFiles(folder.Root()), "Quendrix");
    }
    // What the account's holdings list shows, read over the yearly files as the program reads them.
    long long Holding(const wxString& account) {
        // Sums ACME alone, so an account's other shares would not show in the result.
        wxArrayString shares;
        shares.Add("ACME");
        return LoadHoldings(ListDatabaseFiles(folder.Root()), "Quendrix", account, shares, {}, {}).totalQuantity;
    }

    // Nombre, NombrePamp and PAMP of a share.
    struct Held {
        // The first is the quantity held now, the second the quantity acquired that the average
        // rests on. They drift apart because a sale lowers the first and leaves the second.
        long long nombre, weight;
        double pamp;
    };
    Held Share(const wxString& name = "ACME") {
        // The name is bound, not pasted into the text, so O'NEIL can be looked up as it stands.
        wxSQLite3Statement st =
            general.PrepareStatement("SELECT Nombre, NombrePamp, PAMP FROM Titres WHERE Nom = ?");
        st.Bind(1, name);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        EXPECT_TRUE(rs.NextRow());
        return {rs.GetInt64(0).GetValue(), rs.GetInt64(1).GetValue(), rs.GetDouble(2)};
    }
    // Joins the columns that matter into one text per row, in order of number, so that one
    // comparison checks amount, direction, category and note together.
    std::vector<wxString> CashRows() {
        return ColumnTexts(
            year, "SELECT Compte || '|' || Instrument || '|' || Tier || '|' || DebitCredit || '|' || "
                  "Montant || '|' || Categorie || '|' || Note FROM Mouvements ORDER BY Ordinal");
    }
    // Everything an operation may change, over both files.
    std::vector<wxString> Snapshot() {
        // In SQLite joining a text with NULL gives NULL, which would blank the whole row. quote()
        // turns NULL into a word and also keeps the text '5' apart from the number 5.
        std::vector<wxString> all = ColumnTexts(year, "SELECT quote(Ordinal) || Compte || DateOperation || "
                                                      "quote(Nombre) || quote(CoutTitres) || Note FROM "
                                                      "MouvementsTitres ORDER BY Ordinal");
        for (const wxString& row : CashRows())
            all.push_back(row);
        for (const wxString& row : ColumnTexts(general, "SELECT Nom || quote(Nombre) || quote(NombrePamp) || "
                                                        "quote(PAMP) FROM Titres ORDER BY Nom"))
            all.push_back(row);
        // The counter must stay the last entry: the transfer test overwrites the back of the list
        // because used numbers are not given back.
        for (const wxString& row : ColumnTexts(general, "SELECT Ordinal FROM Ordinals"))
            all.push_back(row);
        return all;
    }

    // The folder is declared before both connections, so they are closed before it is destroyed.
    TempDataFolder folder;
    wxSQLite3Database general;
    wxSQLite3Database year;
};

// The new average is (old average x old weight x 100 + cost + fees) / (new weight x 100). For the
// second purchase that is (100.5 x 10 x 100 + 120000) / 2000 = 110.25. Taking an acquisition out
// uses the same formula with negative figures, and a weight that falls to 0 gives an average of 0
// instead of a division.
TEST(ShareAverageCost, RuleOverQuantityCostAndFees) {
    TempDataFolder folder;
    wxSQLite3Database general;
    ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
    struct Case {
        // The first three figures are the state before the call, the next three the change, the
        // last two the average and weight expected after it.
        const char* what;
        long long nombre, weight;
        double pamp;
        long long q, cost, fees;
        double expected;
        long long expectedWeight;
    } cases[] = {
        {"first purchase", 0, 0, 0.0, 10, 100000, 500, 100.5, 10},
        {"second purchase", 10, 10, 100.5, 10, 120000, 0, 110.25, 20},
        {"second purchase taken out", 20, 20, 110.25, -10, -120000, 0, 100.5, 10},
        {"no-cost addition into an empty average", 0, 0, 0.0, 5, 50000, 0, 100.0, 5},
        {"everything held taken out", 10, 10, 100.5, -10, -100000, -500, 0.0, 0},
        {"every acquisition taken out while shares are held", 4, 10, 100.5, -10, -100000, -500, 0.0, 0},
    };
    general.ExecuteUpdate("INSERT INTO Titres (Nom) VALUES ('ACME')");
    for (const Case& c : cases) {
        // Each case overwrites the whole state, so none depends on the result of the one before.
        wxSQLite3Statement set =
            general.PrepareStatement("UPDATE Titres SET Nombre = ?, NombrePamp = ?, PAMP = ?");
        set.Bind(1, wxLongLong(c.nombre));
        set.Bind(2, wxLongLong(c.weight));
        set.Bind(3, c.pamp);
        set.ExecuteUpdate();
        EXPECT_DOUBLE_EQ(RecomputeSharePamp(general, "ACME", c.q, c.cost, c.fees), c.expected) << c.what;
        // The result must be stored as well as returned.
        EXPECT_EQ(general.ExecuteScalar("SELECT NombrePamp FROM Titres"), c.expectedWeight) << c.what;
        EXPECT_DOUBLE_EQ(general.ExecuteQuery("SELECT PAMP FROM Titres").GetDouble(0), c.expected) << c.what;
        // The quantity held is not touched by the average; recording and deleting adjust it
        // separately.
        EXPECT_EQ(general.ExecuteScalar("SELECT Nombre FROM Titres"), c.nombre) << c.what;
    }
    // Texts that are no whole numbers change nothing.
    for (const char* bad : {"", "-", "1.5", "--5"})
        EXPECT_THROW(UpdateSharePamp(general, "ACME", "10", "1000", bad), std::invalid_argument) << bad;
    // The last case left weight and average at 0 and the refused calls changed nothing, so 1000
    // cents over 2 shares give 5.00. A leading plus sign is accepted here.
    EXPECT_DOUBLE_EQ(UpdateSharePamp(general, "ACME", "+2", "1000", "0"), 5.0);
    // An unknown share is an error, not an update that silently matches no row.
    EXPECT_THROW(RecomputeSharePamp(general, "NOBODY", 1, 1, 0), wxSQLite3Exception);
}

// Follows the average through two purchases and back: 100500 cents over 10 shares give 100.5, a
// further 120000 over 20 give 110.25, and deleting the second returns to 100.5.
TEST_F(ShareOperationsTest, PurchasesFeedTheAverageAndDeletingOneGivesItBack) {
    const ShareRecordOutcome first = Record(Entry("Buy", "10", "100000", "500"));
    ASSERT_TRUE(first.twinWritten);
    EXPECT_EQ(general.ExecuteQuery("SELECT PAMP FROM Titres WHERE Nom = 'ACME'").GetString(0), "100.5");
    EXPECT_EQ(Share().weight, 10);
    EXPECT_EQ(Share().nombre, 10);
    // The current account is debited with cost plus fees, 100000 + 500, and the row names the
    // share account as the other party.
    EXPECT_EQ(CashRows(),
              std::vector<wxString>{"Compte courant|Transfer sent|PEA|D|100500|Shares bought|10 ACME"});
    const std::optional<ShareOperationRow> stored = ReadShareOperation(year, first.row.ordinal);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nombre, "10");
    EXPECT_EQ(stored->frais, "500");
    // The price per share leaves the fees out: 100000 cents / 10 shares = 100.00, although the
    // average cost is 100.5.
    EXPECT_DOUBLE_EQ(wxAtof(stored->cours), 100.0);
    EXPECT_EQ(stored->rapprochement, "");
    // The share row and its twin take two consecutive numbers.
    EXPECT_EQ(first.twin.ordinal, wxString::Format("%ld", wxAtol(first.row.ordinal) + 1));

    const ShareRecordOutcome second = Record(Entry("Buy", "10", "120000", "0"));
    EXPECT_DOUBLE_EQ(Share().pamp, 110.25);
    EXPECT_EQ(Share().weight, 20);
    EXPECT_EQ(Share().nombre, 20);

    const ShareDeleteOutcome deleted =
        DeleteShareOperation(year, general, second.row.ordinal, "Compte courant");
    EXPECT_EQ(deleted.status, ShareDeleteStatus::Deleted);
    // Lists the accounts that lost a row besides the one asked for, here the current account with
    // its twin.
    EXPECT_EQ(deleted.alsoDeletedIn, std::vector<wxString>{"Compte courant"});
    EXPECT_DOUBLE_EQ(Share().pamp, 100.5);
    EXPECT_EQ(Share().weight, 10);
    EXPECT_EQ(Share().nombre, 10);
    EXPECT_EQ(CashRows().size(), 1u);
    EXPECT_FALSE(ReadShareOperation(year, second.row.ordinal));
}

TEST_F(ShareOperationsTest, SalesDividendsAndNoCostOperationsStoreTheirOwnForms) {
    // Sets a known position directly, 30 shares at 90.00, so that the sale has something to take
    // from.
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 30, NombrePamp = 30, PAMP = 90 WHERE Nom = 'ACME'");
    const ShareRecordOutcome sale = Record(Entry("Sell", "10", "150000", "500"));
    const ShareOperationRow sold = *ReadShareOperation(year, sale.row.ordinal);
    // The sign of the quantity carries the direction; the proceeds stay positive.
    EXPECT_EQ(sold.nombre, "-10");
    EXPECT_EQ(sold.coutTitres, "150000");
    EXPECT_EQ(sold.frais, "500");
    EXPECT_DOUBLE_EQ(wxAtof(sold.cours), 150.0);
    EXPECT_EQ(sale.row.cours, "150.0000");
    EXPECT_EQ(Share().nombre, 20);
    // A sale lowers the quantity held to 20 but leaves weight and average alone, since the average
    // describes acquisitions.
    EXPECT_EQ(Share().weight, 30);
    EXPECT_DOUBLE_EQ(Share().pamp, 90.0);

    const ShareRecordOutcome dividend = Record(Entry("Dividends", "2500", "", ""));
    const ShareOperationRow paid = *ReadShareOperation(year, dividend.row.ordinal);
    // Joining the four texts proves each of them empty: a dividend has no quantity or price, not
    // even a zero.
    EXPECT_EQ(paid.nombre + paid.coutTitres + paid.frais + paid.cours, "");
    EXPECT_EQ(paid.dividends, "2500");
    EXPECT_EQ(Share().nombre, 20);
    // The sale is credited net of fees, 150000 - 500 = 149500, and the dividend in full.
    EXPECT_EQ(CashRows(),
              (std::vector<wxString>{"Compte courant|Transfer received|PEA|C|149500|Shares sold|10 ACME",
                                     "Compte courant|Transfer received|PEA|C|2500|Revenues:Dividends|ACME"}));

    // No cash moves: no twin; an addition enters the average with fees 0, a withdrawal does not.
    const ShareRecordOutcome added = Record(Entry("No-cost shares addition", "10", "60000", ""));
    EXPECT_FALSE(added.twinWritten);
    EXPECT_EQ(ReadShareOperation(year, added.row.ordinal)->frais, "0");
    EXPECT_EQ(Share().nombre, 30);
    EXPECT_EQ(Share().weight, 40);
    // (270000 + 60000) cents over 40 shares, that is 82.50.
    EXPECT_DOUBLE_EQ(Share().pamp, (30 * 90.0 * 100 + 60000) / 4000.0);
    const ShareRecordOutcome withdrawn = Record(Entry("No-cost shares withdrawal", "4", "", ""));
    EXPECT_EQ(ReadShareOperation(year, withdrawn.row.ordinal)->nombre, "-4");
    EXPECT_EQ(Share().nombre, 26);
    // The withdrawal takes 4 from the quantity held, while the weight stays at 40 like after a
    // sale.
    EXPECT_EQ(Share().weight, 40);
    EXPECT_EQ(CashRows().size(), 2u);

    // Deleting them has no cash side to find: the withdrawal gives its quantity back, the addition
    // leaves the average and the quantity held.
    EXPECT_EQ(DeleteShareOperation(year, general, withdrawn.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::Deleted);
    // 26 + 4: the removed withdrawal returns its shares.
    EXPECT_EQ(Share().nombre, 30);
    const ShareDeleteOutcome undoneAddition =
        DeleteShareOperation(year, general, added.row.ordinal, "Compte courant");
    EXPECT_EQ(undoneAddition.status, ShareDeleteStatus::Deleted);
    EXPECT_TRUE(undoneAddition.alsoDeletedIn.empty());
    // 30 - 10 shares are left, and (330000 - 60000) cents over a weight of 30 bring the average
    // back to 90.00.
    EXPECT_EQ(Share().nombre, 20);
    EXPECT_EQ(Share().weight, 30);
    EXPECT_DOUBLE_EQ(Share().pamp, 90.0);

    // A sale and a dividend take their cash rows with them; the sale gives its quantity back.
    EXPECT_EQ(DeleteShareOperation(year, general, sale.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::Deleted);
    EXPECT_EQ(DeleteShareOperation(year, general, dividend.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::Deleted);
    // The sale returns its 10 shares to the 20 held; the dividend never counted in the quantity.
    EXPECT_EQ(Share().nombre, 30);
    EXPECT_TRUE(CashRows().empty());
}

TEST_F(ShareOperationsTest, AnIdenticalOperationIsFoundUntilItsNoteDiffers) {
    // The note holds a quote and an accent and the share name a quote, so the search and the
    // insert both have to cope with them.
    const ShareOperationRow row =
        Entry("Buy", "10", "100000", "500", wxString::FromUTF8("d'après"), "O'NEIL");
    EXPECT_FALSE(HasIdenticalShareOperation(year, row));
    Record(row);
    // The row still has no number, so the match rests on its contents.
    EXPECT_TRUE(HasIdenticalShareOperation(year, row));
    ShareOperationRow other = row;
    other.note = "second";
    EXPECT_FALSE(HasIdenticalShareOperation(year, other));
    const ShareOperationRow dividend = Entry("Dividends", "2500", "", "");
    Record(dividend);
    // The empty quantity, cost and fees of a dividend must match too, not just filled-in figures.
    EXPECT_TRUE(HasIdenticalShareOperation(year, dividend));
    // Names with quotes are stored as typed.
    EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM MouvementsTitres WHERE Titre = 'O''NEIL'"),
              std::vector<wxString>{wxString::FromUTF8("d'après")});
    EXPECT_EQ(Share("O'NEIL").nombre, 10);
}

TEST_F(ShareOperationsTest, AnAccountWithAQuoteInItsNameRecordsAndDeletes) {
    const wxString savings = wxString::FromUTF8("L'Épargne");
    AddAccount(year, savings, "Stocks", 3);
    ShareOperationRow row = Entry("Buy", "3", "3000", "0");
    row.compte = savings;
    // The quote also appears in the name of the cash account and, as the other party, in the cash
    // row, so writing the twin and finding it again both meet it.
    const ShareRecordOutcome recorded = RecordShareOperation(year, general, row, savings + " cash");
    EXPECT_EQ(recorded.twin.tier, savings);
    EXPECT_EQ(DeleteShareOperation(year, general, recorded.row.ordinal, savings + " cash").status,
              ShareDeleteStatus::Deleted);
    EXPECT_TRUE(CashRows().empty());
}

// Triggers make a chosen step fail, and the snapshot over both files shows whether earlier steps
// were undone. RAISE(ABORT) cancels just the failing statement, so the rows written before it
// disappear only through a rollback by the code under test.
TEST_F(ShareOperationsTest, AFailureAnywhereLeavesBothFilesAsTheyWere) {
    Record(Entry("Buy", "10", "100000", "500"));
    const std::vector<wxString> before = Snapshot();
    // The twin refused after the share row was written.
    year.ExecuteUpdate(
        "CREATE TRIGGER RefuseTwin BEFORE INSERT ON Mouvements BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(Record(Entry("Buy", "5", "50000", "0")), wxSQLite3Exception);
    // The snapshot includes the number counter, so a failed operation also gives its numbers back,
    // unlike one that is recorded and later deleted.
    EXPECT_EQ(Snapshot(), before);
    year.ExecuteUpdate("DROP TRIGGER RefuseTwin");

    // Titres refused after both rows were written, when recording, modifying and deleting.
    general.ExecuteUpdate(
        "CREATE TRIGGER RefuseTitres BEFORE UPDATE ON Titres BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(Record(Entry("Sell", "5", "50000", "0")), wxSQLite3Exception);
    EXPECT_EQ(Snapshot(), before);
    ShareOperationRow changed = *ReadShareOperation(year, "1");
    // Changing the quantity makes an update of Titres necessary, which is where the trigger
    // strikes.
    changed.nombre = "12";
    EXPECT_THROW(ModifyShareOperation(year, general, changed, "Compte courant"), wxSQLite3Exception);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THROW(DeleteShareOperation(year, general, "1", "Compte courant"), wxSQLite3Exception);
    EXPECT_EQ(Snapshot(), before);
    general.ExecuteUpdate("DROP TRIGGER RefuseTitres");

    // A counter that gives no number refuses the operation before anything is written.
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 2147483647");
    // A new snapshot is needed because the counter has just been set to the largest signed 32-bit
    // number, which leaves no next one to hand out.
    const std::vector<wxString> full = Snapshot();
    EXPECT_THROW(Record(Entry("Buy", "5", "50000", "0")), OrdinalUnavailable);
    EXPECT_EQ(Snapshot(), full);
    // The general file is detached again after every outcome.
    EXPECT_EQ(
        ColumnTexts(year, "SELECT name FROM pragma_database_list WHERE name NOT IN ('main', 'temp')").size(),
        0u);
}

TEST_F(ShareOperationsTest, ModifyingChangesTheRowItsTwinAndTheHoldings) {
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 30 WHERE Nom = 'ACME'");
    const ShareRecordOutcome sale = Record(Entry("Sell", "10", "150000", "500"));
    ShareOperationRow changed = Entry("Sell", "12", "150000", "500", "", "ACME", "2024-03-04");
    // The number tells which stored row to change; the rest of the entry is its new content.
    changed.ordinal = sale.row.ordinal;
    const ShareModifyOutcome modified = ModifyShareOperation(year, general, changed, "Compte courant");
    EXPECT_TRUE(modified.twinChanged);
    EXPECT_EQ(ReadShareOperation(year, sale.row.ordinal)->nombre, "-12");
    EXPECT_EQ(ReadShareOperation(year, sale.row.ordinal)->dateOperation, "2024-03-04");
    // The old sale is given back and the new one taken: 30 - 12 = 18, not 20 - 12.
    EXPECT_EQ(Share().nombre, 18);
    // The amount is unchanged since cost and fees are the same, but the note of the twin follows
    // the new quantity.
    EXPECT_EQ(CashRows(),
              std::vector<wxString>{"Compte courant|Transfer received|PEA|C|149500|Shares sold|12 ACME"});
    // Both dates of the cash row follow the new date of the operation.
    EXPECT_EQ(ColumnTexts(year, "SELECT DateOperation || DateComptabilisation FROM Mouvements"),
              std::vector<wxString>{"2024-03-042024-03-04"});

    // Only the note of a purchase: the twin and the average cost stay as they were.
    const ShareRecordOutcome purchase = Record(Entry("Buy", "10", "100000", "500"));
    // Taken after the purchase, because the comparison is about what the change of note alone
    // does.
    const Held held = Share();
    // Starts from the stored row, so nothing but the note can differ.
    ShareOperationRow noted = *ReadShareOperation(year, purchase.row.ordinal);
    noted.note = "new note";
    ModifyShareOperation(year, general, noted, "Compte courant");
    EXPECT_EQ(ReadShareOperation(year, purchase.row.ordinal)->note, "new note");
    EXPECT_EQ(CashRows().back(), "Compte courant|Transfer sent|PEA|D|100500|Shares bought|10 ACME");
    EXPECT_EQ(Share().nombre, held.nombre);
    EXPECT_EQ(Share().weight, held.weight);
    EXPECT_DOUBLE_EQ(Share().pamp, held.pamp);

    // The operation and the share of a recorded row never change.
    ShareOperationRow turned = noted;
    turned.operation = "Sell";
    turned.titre = "O'NEIL";
    ModifyShareOperation(year, general, turned, "Compte courant");
    EXPECT_EQ(ReadShareOperation(year, purchase.row.ordinal)->operation, "Buy");
    EXPECT_EQ(ReadShareOperation(year, purchase.row.ordinal)->titre, "ACME");
}

// The notes "first" and "second" stay on the share rows, so the two cash rows have the same
// contents. Changing one purchase must update a single one of them, or the other purchase would
// lose its match.
TEST_F(ShareOperationsTest, OfTwoIdenticalTwinsExactlyOneChanges) {
    const ShareRecordOutcome first = Record(Entry("Buy", "10", "100000", "0", "first"));
    Record(Entry("Buy", "10", "100000", "0", "second"));
    ShareOperationRow changed = Entry("Buy", "11", "110000", "0", "first");
    changed.ordinal = first.row.ordinal;
    EXPECT_TRUE(ModifyShareOperation(year, general, changed, "Compte courant").twinChanged);
    // One row moves to the new amount and quantity, the other keeps the old ones.
    EXPECT_EQ(ColumnTexts(year, "SELECT Montant || ' ' || Note FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"110000 11 ACME", "100000 10 ACME"}));
    EXPECT_EQ(Share().nombre, 21);
    EXPECT_EQ(Share().weight, 21);
    // Exchanging 100000 for 110000 cents leaves 210000 cents over 21 shares, an average of 100.00.
    EXPECT_DOUBLE_EQ(Share().pamp, 210000 / 2100.0);
}

TEST_F(ShareOperationsTest, ADeletionWithoutItsCashRowChangesNothing) {
    const ShareRecordOutcome purchase = Record(Entry("Buy", "10", "100000", "500"));
    // The twin is looked up by its amount, cost plus fees = 100500, so 100400 no longer matches.
    // The share row must then stay as well, or the two files would disagree.
    year.ExecuteUpdate("UPDATE Mouvements SET Montant = 100400");
    const std::vector<wxString> before = Snapshot();
    EXPECT_EQ(DeleteShareOperation(year, general, purchase.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::CashRowMissing);
    EXPECT_EQ(Snapshot(), before);
    // An unknown number is reported with a status of its own and no exception.
    EXPECT_EQ(DeleteShareOperation(year, general, "999", "Compte courant").status,
              ShareDeleteStatus::ShareRowMissing);
    EXPECT_EQ(Snapshot(), before);

    // Cents are matched exactly: 29 cents stay 29.
    const ShareRecordOutcome small = Record(Entry("Buy", "1", "29", "0"));
    // In floating point 0.29 x 100 is slightly below 29 and would be cut to 28, after which the
    // deletion could not find the cash row by its amount.
    EXPECT_EQ(small.twin.montant, "29");
    EXPECT_EQ(DeleteShareOperation(year, general, small.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::Deleted);
}

TEST_F(ShareOperationsTest, AMoveKeepsTheNumberAndLeavesTheCashRow) {
    const ShareRecordOutcome first = Record(Entry("Buy", "10", "100000", "0", "same"));
    // An identical operation of the same day stays where it is.
    general.ExecuteUpdate("UPDATE Titres SET Nombre = 10");
    // Copies the one existing row under number 500, so that only the number tells the two apart.
    year.ExecuteUpdate(
        "INSERT INTO MouvementsTitres SELECT 500, Compte, DateOperation, Operation, Titre, Nombre, "
        "CoutTitres, Frais, Cours, Categorie, Rapprochement, Note, Dividends FROM MouvementsTitres");
    const std::vector<wxString> cash = CashRows();
    EXPECT_TRUE(MoveShareOperation(year, first.row.ordinal, "CTO"));
    // The row asked for changes account and keeps its number; its copy remains in PEA.
    EXPECT_EQ(ColumnTexts(year, "SELECT Ordinal || Compte FROM MouvementsTitres ORDER BY Ordinal"),
              (std::vector<wxString>{first.row.ordinal + "CTO", "500PEA"}));
    // The cash row goes on naming PEA as the other party. The deletion below therefore has to find
    // it although the share row now stands in CTO.
    EXPECT_EQ(CashRows(), cash);
    // The target must be a share account, and below, the number must exist; otherwise the answer
    // is false.
    EXPECT_FALSE(MoveShareOperation(year, first.row.ordinal, "Compte courant"));
    EXPECT_FALSE(MoveShareOperation(year, "999", "PEA"));
    // Moved, it is still deleted with its cash row.
    EXPECT_EQ(DeleteShareOperation(year, general, first.row.ordinal, "Compte courant").status,
              ShareDeleteStatus::Deleted);
    EXPECT_TRUE(CashRows().empty());
}

// Builds a transfer by hand with fees of 300 cents on the receiving side, which are paid from the
// current account linked to CTO. Deleting the sent side must find the received row and then that
// fee.
TEST_F(ShareOperationsTest, DeletingOneSideOfAShareTransferTakesTheOtherAndItsFees) {
    AddAccount(year, "Autre courant", "Checking", 4);
    // A different current account for CTO shows that the fee is looked up through the receiving
    // account, not through the cash account passed to the deletion.
    year.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Autre courant' WHERE Compte = 'CTO'");
    const char* insert =
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, "
        "CoutTitres, Frais, Cours, Categorie, Rapprochement, Note, Dividends) VALUES ";
    // The two rows mirror each other: opposite quantities, same date, share and cost, and each
    // note names the other account.
    year.ExecuteUpdate(wxString(insert) +
                       "(1, 'PEA', '2024-05-02', 'Transfer sent', 'ACME', -5, 50000, 0, 100, "
                       "'Account to account transfer', '', 'CTO', ''), "
                       "(2, 'CTO', '2024-05-02', 'Transfer received', 'ACME', 5, 50000, 300, 100, "
                       "'Account to account transfer', '', 'PEA', '')");
    MovementRow fee = Movement(3, "Autre courant", "2024-05-02", 300, "D", "Shares transfer");
    fee.instrument = "Direct debit";
    AddMovement(year, MovementTable::Posted, fee);

    const std::vector<wxString> before = Snapshot();
    // With a different cost the second row no longer counts as the other half, so the deletion
    // must refuse rather than remove one side alone.
    year.ExecuteUpdate("UPDATE MouvementsTitres SET CoutTitres = 1 WHERE Ordinal = 2");
    EXPECT_EQ(DeleteShareOperation(year, general, "1", "Compte courant").status,
              ShareDeleteStatus::ShareRowMissing);
    year.ExecuteUpdate("UPDATE MouvementsTitres SET CoutTitres = 50000 WHERE Ordinal = 2");
    EXPECT_EQ(Snapshot(), before);

    const ShareDeleteOutcome deleted = DeleteShareOperation(year, general, "1", "Compte courant");
    EXPECT_EQ(deleted.status, ShareDeleteStatus::Deleted);
    // The other share account comes first, then the account that paid the fee.
    EXPECT_EQ(deleted.alsoDeletedIn, (std::vector<wxString>{"CTO", "Autre courant"}));
    EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM MouvementsTitres"), 0);
    EXPECT_TRUE(CashRows().empty());
}

// A transfer between two share accounts, recorded by the program, seen by its readers: the rows of
// both statements, each account's holdings, the share's quantity and average cost; then deleted
// from either side.
TEST_F(ShareOperationsTest, AShareTransferMovesSharesBetweenAccountsAndGoesAsAPair) {
    Record(Entry("Buy", "10", "100000", "500"));
    Record(Entry("Buy", "10", "120000", "0"));
    Record(Entry("Sell", "4", "50000", "0"));
    Record(Entry("Dividends", "2500", "", ""));
    const std::vector<wxString> cashBefore = CashRows();
    const std::vector<wxString> sharesBefore =
        ColumnTexts(general, "SELECT Nom || '|' || Nombre || '|' || NombrePamp || '|' || PAMP FROM Titres");
    // 10 + 10 - 4 = 16; the dividend adds no shares. A wrong start would make the later figures
    // meaningless, so the test stops here.
    ASSERT_EQ(Holding("PEA"), 16);

    ShareTransfer transfer{"PEA", "CTO", "2024-05-02", "ACME", 4};
    const ShareTransferOutcome done = Transfer(transfer);
    ASSERT_EQ(done.status, ShareTransferStatus::Recorded);
    // Reports what the sender held before the transfer.
    EXPECT_EQ(done.held, 16);
    // The pair takes two consecutive numbers, the sent side first, which the query below relies
    // on.
    EXPECT_EQ(wxAtol(done.received.ordinal), wxAtol(done.sent.ordinal) + 1);
    // At the average cost of 110,25: 4 shares cost 441,00 on both sides.
    EXPECT_EQ(
        ColumnTexts(year, "SELECT Compte || '|' || DateOperation || '|' || Operation || '|' || Titre || '|' "
                          "|| Nombre || '|' || CoutTitres || '|' || Frais || '|' || Cours || '|' || "
                          "Categorie || '|' || Rapprochement || '|' || Note || '|' || Dividends FROM "
                          "MouvementsTitres WHERE Ordinal >= " +
                              done.sent.ordinal + " ORDER BY Ordinal"),
        (std::vector<wxString>{
            "PEA|2024-05-02|Transfer sent|ACME|-4|44100|0|110.25|Account to account transfer||CTO|",
            "CTO|2024-05-02|Transfer received|ACME|4|44100|0|110.25|Account to account transfer||PEA|"}));
    // Shares change account without any money moving, so no cash row is added.
    EXPECT_EQ(CashRows(), cashBefore);
    // The household holds as many shares as before, at the same average cost.
    EXPECT_EQ(
        ColumnTexts(general, "SELECT Nom || '|' || Nombre || '|' || NombrePamp || '|' || PAMP FROM Titres"),
        sharesBefore);
    // 16 - 4 = 12 here and 4 in CTO, with the total unchanged.
    EXPECT_EQ(Holding("PEA"), 12);
    EXPECT_EQ(Holding("CTO"), 4);
    EXPECT_TRUE(IsShareTransfer(done.sent));
    EXPECT_TRUE(IsShareTransfer(done.received));

    // Either side deleted takes the other with it, and nothing else.
    const std::vector<wxString> before = Snapshot();
    for (bool fromSender : {true, false}) {
        SCOPED_TRACE(fromSender ? "sent side" : "received side");
        const ShareTransferOutcome again =
            Transfer({"PEA", "CTO", "2024-06-01", "ACME", 2});
        ASSERT_EQ(again.status, ShareTransferStatus::Recorded);
        const ShareDeleteOutcome deleted = DeleteShareOperation(
            year, general, fromSender ? again.sent.ordinal : again.received.ordinal, "Compte courant");
        EXPECT_EQ(deleted.status, ShareDeleteStatus::Deleted);
        // The account named is the one opposite the side that was deleted.
        EXPECT_EQ(deleted.alsoDeletedIn, std::vector<wxString>{fromSender ? "CTO" : "PEA"});
        EXPECT_FALSE(ReadShareOperation(year, again.sent.ordinal));
        EXPECT_FALSE(ReadShareOperation(year, again.received.ordinal));
        // Compares everything but the counter, which went up by the numbers of the deleted pair
        // and is therefore replaced before the comparison.
        std::vector<wxString> after = Snapshot();
        after.back() = before.back(); // the numbers handed out stay used
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(Holding("PEA"), 12);
    EXPECT_EQ(Holding("CTO"), 4);
}

// Two kinds of refusal are kept apart: too few shares gives a status with the quantity held, while
// a request that makes no sense throws. In both cases the files and the counter stay as they were.
TEST_F(ShareOperationsTest, AShareTransferIsRefusedWithNothingWritten) {
    Record(Entry("Buy", "10", "100000", "0"));
    const std::vector<wxString> before = Snapshot();
    struct Case {
        const char* what;
        ShareTransfer transfer;
        // Selects between the two kinds; the quantity that follows is compared only when this is
        // true.
        bool moreThanHeld;
        long long held;
    } cases[] = {
        {"more shares than the account holds", {"PEA", "CTO", "2024-05-02", "ACME", 11}, true, 10},
        {"an account that holds none", {"CTO", "PEA", "2024-05-02", "ACME", 1}, true, 0},
        {"a share the account never had", {"PEA", "CTO", "2024-05-02", "O'NEIL", 1}, true, 0},
        {"no shares", {"PEA", "CTO", "2024-05-02", "ACME", 0}, false, 0},
        {"the same account", {"PEA", "PEA", "2024-05-02", "ACME", 1}, false, 0},
        {"to a current account", {"PEA", "Compte courant", "2024-05-02", "ACME", 1}, false, 0},
        {"a share not in the list", {"PEA", "CTO", "2024-05-02", "NOBODY", 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.moreThanHeld) {
            const ShareTransferOutcome refused = Transfer(c.transfer);
            EXPECT_EQ(refused.status, ShareTransferStatus::MoreThanHeld);
            EXPECT_EQ(refused.held, c.held);
        } else {
            EXPECT_THROW(Transfer(c.transfer), std::invalid_argument);
        }
        EXPECT_EQ(Snapshot(), before);
    }
}

// Shares are not carried into a new year: those bought in an earlier yearly file can be given.
TEST_F(ShareOperationsTest, SharesBoughtInAnEarlierYearCanBeTransferred) {
    {
        MakeYearDatabase(folder.Path("Quendrix2023.db"));
        // The inner block closes this connection before the transfer reads the yearly files.
        wxSQLite3Database earlier;
        earlier.Open(folder.Path("Quendrix2023.db"));
        AddAccount(earlier, "Compte courant", "Checking", 0);
        AddAccount(earlier, "PEA", "Stocks", 1);
        earlier.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Compte courant'");
        // Goes into the 2023 file but uses the same general database, since the quantity held and
        // the average cost are kept there for all years.
        RecordShareOperation(earlier, general, Entry("Buy", "10", "100000", "0", "", "ACME", "2023-03-01"),
                             "Compte courant");
    }
    const ShareTransferOutcome done = Transfer({"PEA", "CTO", "2024-05-02", "ACME", 4});
    EXPECT_EQ(done.status, ShareTransferStatus::Recorded);
    EXPECT_EQ(done.held, 10);
    // 10 bought in 2023 less 4 sent in 2024: holdings add up the rows of both files.
    EXPECT_EQ(Holding("PEA"), 6);
    EXPECT_EQ(Holding("CTO"), 4);
    const ShareTransferOutcome tooMany = Transfer({"PEA", "CTO", "2024-05-03", "ACME", 7});
    // Asking for 7 fails because the first transfer left 6, so the sum takes in the current year
    // as well as the earlier one.
    EXPECT_EQ(tooMany.status, ShareTransferStatus::MoreThanHeld);
    EXPECT_EQ(tooMany.held, 6);
}

// Covers the step from typed text to stored text. The price is cost / quantity / 100 with four
// decimals, so 100 cents for 3 shares give 0.3333, and fees do not enter it. Fees left empty
// become 0 for the no-cost operations. Signs, fractions and a zero quantity are refused, because
// the sign is added by the operation itself.
TEST(ShareOperationValues, AmountsSignsAndPriceByOperation) {
    // The first five fields are the input, then whether it is accepted, then the texts expected in
    // the row.
    struct Case {
        ShareOperationKind kind;
        const char *quantity, *cost, *fees, *dividend;
        bool ok;
        const char *nombre, *coutTitres, *frais, *cours, *dividends;
    } cases[] = {
        {ShareOperationKind::Buy, "10", "100000", "500", "", true, "10", "100000", "500", "100.0000", ""},
        {ShareOperationKind::Sell, "10", "150000", "500", "", true, "-10", "150000", "500", "150.0000", ""},
        {ShareOperationKind::Sell, "3", "100", "0", "", true, "-3", "100", "0", "0.3333", ""},
        {ShareOperationKind::Dividends, "", "", "", "2500", true, "", "", "", "", "2500"},
        {ShareOperationKind::NoCostAddition, "5", "50000", "", "", true, "5", "50000", "0", "100.0000", ""},
        {ShareOperationKind::NoCostWithdrawal, "5", "", "", "", true, "-5", "0", "0", "0.0000", ""},
        {ShareOperationKind::Buy, "-5", "100", "0", "", false, "", "", "", "", ""},
        {ShareOperationKind::Buy, "+5", "100", "0", "", false, "", "", "", "", ""},
        {ShareOperationKind::Buy, "1.5", "100", "0", "", false, "", "", "", "", ""},
        {ShareOperationKind::Buy, "0", "100", "0", "", false, "", "", "", "", ""},
        {ShareOperationKind::Buy, "5", "", "0", "", false, "", "", "", "", ""},
        {ShareOperationKind::Sell, "5", "100", "1,5", "", false, "", "", "", "", ""},
        {ShareOperationKind::Dividends, "", "", "", "", false, "", "", "", "", ""},
        {ShareOperationKind::None, "5", "100", "0", "", false, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        ShareOperationRow row;
        const wxString what = wxString::Format("%d %s/%s/%s/%s", static_cast<int>(c.kind), c.quantity, c.cost,
                                               c.fees, c.dividend);
        ASSERT_EQ(FillShareAmounts(c.kind, c.quantity, c.cost, c.fees, c.dividend, row), c.ok) << what;
        // A refused input has no expected texts, so the row is not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(row.nombre, c.nombre) << what;
        EXPECT_EQ(row.coutTitres, c.coutTitres) << what;
        EXPECT_EQ(row.frais, c.frais) << what;
        EXPECT_EQ(row.cours, c.cours) << what;
        EXPECT_EQ(row.dividends, c.dividends) << what;
    }
}

// Decides from the typed fields alone whether the entry can be confirmed. Which fields count
// depends on the operation, so each refusal below empties or zeroes a single one of those a
// purchase or a withdrawal needs, apart from the missing kind of operation.
TEST(ShareOperationValues, OkNeedsEveryFieldTheOperationUses) {
    using K = ShareOperationKind;
    EXPECT_TRUE(ShareOperationComplete(K::Buy, "2024-01-02", "ACME", "Inv", "10", "100", "0"));
    // Fees must be typed even when there are none: 0 is complete, an empty field is not.
    EXPECT_FALSE(ShareOperationComplete(K::Buy, "2024-01-02", "ACME", "Inv", "10", "100", ""));
    EXPECT_FALSE(ShareOperationComplete(K::Sell, "2024-01-02", "ACME", "Inv", "10", "", "0"));
    EXPECT_FALSE(ShareOperationComplete(K::Buy, "2024-01-02", "ACME", "Inv", "0", "100", "0"));
    EXPECT_FALSE(ShareOperationComplete(K::Buy, "", "ACME", "Inv", "10", "100", "0"));
    EXPECT_FALSE(ShareOperationComplete(K::Buy, "2024-01-02", "", "Inv", "10", "100", "0"));
    EXPECT_FALSE(ShareOperationComplete(K::Buy, "2024-01-02", "ACME", "", "10", "100", "0"));
    EXPECT_FALSE(ShareOperationComplete(K::None, "2024-01-02", "ACME", "Inv", "10", "100", "0"));
    // The dividend is typed in the quantity field as an amount, here with a decimal comma, and
    // cost and fees may stay empty.
    EXPECT_TRUE(ShareOperationComplete(K::Dividends, "2024-01-02", "ACME", "Rev", "25,00", "", ""));
    EXPECT_TRUE(ShareOperationComplete(K::NoCostAddition, "2024-01-02", "ACME", "Add", "5", "", ""));
    EXPECT_FALSE(ShareOperationComplete(K::NoCostWithdrawal, "2024-01-02", "ACME", "Wd", "", "", ""));
    // A share transfer needs the receiving account in place of cost and fees.
    EXPECT_TRUE(ShareTransferComplete("2024-01-02", "ACME", "4", "CTO"));
    EXPECT_FALSE(ShareTransferComplete("2024-01-02", "ACME", "4", ""));
    // As with the other operations the quantity must be a positive number; the direction follows
    // from the two accounts.
    EXPECT_FALSE(ShareTransferComplete("2024-01-02", "ACME", "0", "CTO"));
    EXPECT_FALSE(ShareTransferComplete("2024-01-02", "ACME", "-4", "CTO"));
    EXPECT_FALSE(ShareTransferComplete("", "ACME", "4", "CTO"));
    EXPECT_FALSE(ShareTransferComplete("2024-01-02", "", "4", "CTO"));
}

// The arguments after the first are the row's position, the height of a line, the height of the
// dialog and that of the screen. At 200 the dialog would end at 270 + 300 = 570, within 1080, so
// it goes below.
TEST(ShareOperationValues, TheDialogStandsBelowTheRowWhenItFits) {
    // Below: anchor + 3 lines + half a line.
    EXPECT_EQ(ShareDialogTop(50, 200, 20, 300, 1080), 200 + 60 + 10);
    // Too high for the room below: above the row, never above the screen.
    EXPECT_EQ(ShareDialogTop(50, 900, 20, 300, 1080), 900 + 40 - 300);
    // Below it would end at 1170 and above it would start at 100 + 40 - 1000 = -860, so it is held
    // at the top edge.
    EXPECT_EQ(ShareDialogTop(50, 100, 20, 1000, 1080), 0);
    // A row position of 0 means there is no row to stand by, and the first argument is returned
    // unchanged.
    EXPECT_EQ(ShareDialogTop(50, 0, 20, 300, 1080), 50);
}

} // namespace
