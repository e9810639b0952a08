/*
 * Fills yearly databases with rows whose numbers, dates and amounts follow simple formulas, then
 * reads such files back as plain texts that tests can compare. The writers add rows in bulk first
 * and then turn chosen ones into transfers or expense notes with SQL updates, so the loops have to
 * run before the updates that rely on them. The row and link readers open a file read-only and
 * leave the number out of the values, so a renumbered row still gives the same text. State passes
 * between the functions only through the files at the given paths.
 */
#include "tests/support/BookYearsFixture.h"

#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/NextYearCreation.h"
#include "entry/StoredTransaction.h"
#include "shares/ShareOperations.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// The order matters to the readers: rows that hold the same number come out in this order of
// tables.
const char* const kTables[] = {"MouvementsEnAttente", "Mouvements", "MouvementsTitres"};

// The sign of `cents` picks the direction, "D" below zero and "C" otherwise, zero included; the
// amount itself is handed on with its sign.
MovementRow Row(long long ordinal, const wxString& account, const wxString& date, long long cents,
                const wxString& note, const wxString& instrument = "Check", const wxString& tier = "Grocer",
                const wxString& nature = wxString()) {
    MovementRow row = Movement(ordinal, account, date, cents, cents < 0 ? "D" : "C", note);
    row.instrument = instrument;
    row.tier = tier;
    row.nature = nature;
    return row;
}

// The number is left out on purpose of comparison: two rows that differ only in their Ordinal give
// the same text. The category and the direction are not in it either, so a change in those does
// not show.
wxString Values(const MovementRow& row) {
    return row.compte + "|" + row.dateOperation + "|" + row.instrument + "|" + row.tier + "|" + row.montant + "|" +
           row.note + "|" + row.nature;
}

// One entry per row, not per number: a number held twice, even within one file, gives two entries.
// Entries of equal number keep the order of insertion, which is that of `paths` and then of
// kTables.
std::multimap<long long, wxString> NumbersOfYears(const std::vector<wxString>& paths) {
    std::multimap<long long, wxString> numbers;
    for (const wxString& path : paths) {
        // A year not there counts as having no rows; the read-only open below would fail on it
        // instead of creating it.
        if (!wxFileExists(path)) continue;
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        for (const char* table : kTables) {
            wxSQLite3ResultSet rs = db.ExecuteQuery(wxString("SELECT Ordinal FROM ") + table);
            while (rs.NextRow())
                numbers.emplace(rs.GetInt64(0).GetValue(), wxFileName(path).GetName() + " " + table);
        }
    }
    return numbers;
}

} // namespace

// Only the yearly file is written, under explicit numbers; no general database is opened here, so
// its counter does not move with them.
void FillCurrentYear(const wxString& path, const wxString& label) {
    wxSQLite3Database db;
    db.Open(path);
    AddAccount(db, "Livret", "Savings", 1);
    for (int n = 1; n <= 40; ++n) {
        // Rows the year already holds in Mouvements keep their number and their values; the loop
        // only fills the gaps.
        if (db.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM Mouvements WHERE Ordinal = %d", n)) > 0) continue;
        AddMovement(db, MovementTable::Posted,
                    Row(n, "Compte courant", wxString::Format("%s-01-%02d", label, n % 28 + 1), -100 * n,
                        wxString::Format("%s posted %d", label, n)));
    }
    // Turns rows 5 and 6 into the two sides of one transfer, each naming the other's account as
    // its third party. The loop gives row 5 an amount of -100 * 5 = -500, which is why row 6 is
    // set to -500 rather than left at -600.
    db.ExecuteUpdate("UPDATE Mouvements SET Instrument = 'Transfer sent', Tier = 'Livret', Categorie = "
                     "'Account to account transfer' WHERE Ordinal = 5");
    db.ExecuteUpdate("UPDATE Mouvements SET Compte = 'Livret', Instrument = 'Transfer received', Tier = "
                     "'Compte courant', DebitCredit = 'C', Montant = -500, Categorie = 'Account to account transfer' "
                     "WHERE Ordinal = 6");
    // The loop dates row 5 on the 6th (5 % 28 + 1) and row 6 on the 7th, so the received side
    // takes over the date of the sent one.
    db.ExecuteUpdate("UPDATE Mouvements SET DateOperation = (SELECT DateOperation FROM Mouvements WHERE Ordinal = 5) "
                     "WHERE Ordinal = 6");
    // The head and its items belong together through the same account and the same note, the two
    // values LinksFound passes to load a group; the text 'NF' must therefore be equal in all three
    // rows.
    db.ExecuteUpdate("UPDATE Mouvements SET Note = 'NF', Nature = 'Global', Categorie = 'Grouped debits' "
                     "WHERE Ordinal = 10");
    db.ExecuteUpdate("UPDATE Mouvements SET Note = 'NF', Nature = 'Detail' WHERE Ordinal IN (11, 12)");
    // The day is n - 30, so 41, 47 and 48 fall on 11, 17 and 18 July. The gaps between the numbers
    // are part of the data.
    for (int n : {41, 47, 48})
        AddMovement(db, MovementTable::Pending,
                    Row(n, "Compte courant", wxString::Format("%s-07-%02d", label, n - 30), -1000 - n,
                        wxString::Format("%s pending %d", label, n)));
}

// The SQL fixture has to be loaded first: it brings the tables and the rows that the updates below
// change by number.
void PutOldYear(const wxString& path) {
    wxSQLite3Database db;
    db.Open(path);
    LoadSqlFixture(db, "year-old-format.sql");
    // Texts with accents are read as UTF-8 whatever the locale.
    const auto sql = [&db](const char* text) { db.ExecuteUpdate(wxString::FromUTF8(text)); };
    // The rows inserted by `add` below use this category.
    sql("INSERT INTO Categories VALUES ('Food')");
    sql("UPDATE ComptesCourants SET Modifiable = 'Y'");
    // The third party as the program writes its name.
    for (const char* table : {"Tiers", "Mouvements", "MouvementsType"})
        sql((std::string("UPDATE ") + table +
             " SET Tier = 'L''Épicerie d''en Face' WHERE Tier = 'L''Épicerie d''en face'")
                .c_str());
    auto add = [&db](const char* table, int n, const wxString& account, const wxString& date, int cents,
                     const wxString& note) {
        // Account and note are bound, so the apostrophe of "Livret d'Anaïs" is passed as it is,
        // while the updates written as SQL text have to double it. One date serves as both the
        // booking and the operation date.
        wxSQLite3Statement st = db.PrepareStatement(
            wxString("INSERT INTO ") + table +
            " (Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, DebitCredit, Montant, "
            "Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) VALUES "
            "(?, ?, ?, ?, 'Check', 'Boulangerie', 'D', ?, 'Food', '', ?, '', '', '')");
        st.Bind(1, n);
        st.Bind(2, account);
        st.Bind(3, date);
        st.Bind(4, date);
        st.Bind(5, cents);
        st.Bind(6, note);
        st.ExecuteUpdate();
    };
    // Posted rows of the first half of 2024, pending ones after it: the current year's opening leaves
    // both where they are.
    for (int n = 7; n <= 40; ++n)
        add("Mouvements", n, "Compte joint", wxString::Format("2024-%02d-10", n % 6 + 1), -10 * n,
            wxString::Format("2024 posted %d", n));
    // Gives row 10 the date 2024-12-01 and row 11 2024-12-02; the expression makes a valid day
    // only while Ordinal - 9 is a single digit.
    sql("UPDATE MouvementsEnAttente SET DateOperation = '2024-12-0' || (Ordinal - 9) WHERE Ordinal IN (10, 11)");
    // Row 30 comes from the loop above with -10 * 30 = -300 and a January date (30 % 6 + 1 = 1).
    // It moves to 20 November to meet pending row 12, which gets the same date and the same -300,
    // so this transfer has one side in each table.
    sql("UPDATE Mouvements SET Compte = 'Livret d''Anaïs', Instrument = 'Transfer sent', Tier = 'Compte joint', "
        "Categorie = 'Account to account transfer', DateOperation = '2024-11-20' WHERE Ordinal = 30");
    sql("UPDATE MouvementsEnAttente SET Compte = 'Compte joint', Instrument = 'Transfer received', Tier = 'Livret "
        "d''Anaïs', DebitCredit = 'C', Montant = -300, DateOperation = '2024-11-20', Categorie = 'Account to "
        "account transfer', Note = '' WHERE Ordinal = 12");
    sql("UPDATE Mouvements SET Note = 'NF', Nature = 'Global', Categorie = 'Grouped debits' WHERE Ordinal = 31");
    sql("UPDATE Mouvements SET Note = 'NF', Nature = 'Detail' WHERE Ordinal IN (32, 33)");
    // Number 41 is dated 2025-01-05 and number 50 2025-10-05.
    for (int n = 41; n <= 50; ++n)
        add("MouvementsEnAttente", n, wxString::FromUTF8("Livret d'Anaïs"), wxString::Format("2025-%02d-05", n - 40),
            -20 * n, wxString::Format("2024 pending %d", n));
}

// Builds the year in a folder of its own and copies only the yearly file to `target`, so the
// receiving folder's general database knows nothing of the numbers used. A failed ASSERT returns
// from this function alone; the caller goes on unless it checks for the failure itself.
void CopyYearFromAnotherFolder(const wxString& target) {
    TempDataFolder other;
    const wxString path = other.Path("Quendrix2023.db");
    // Declared after `other`, so the connection is destroyed before the folder its file lies in.
    wxSQLite3Database otherGeneral;
    ASSERT_TRUE(CreateGeneralDatabase(otherGeneral, other.Path("Quendrix.db")));
    // The share has to be known to the general database before the purchase below is recorded
    // against it.
    otherGeneral.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('TOTAL SA', 0, 0, 0)");
    MakeYearDatabase(path);
    {
        // The block ends this connection before the file is copied, so the copy is taken with
        // nothing still open on the year.
        wxSQLite3Database db;
        db.Open(path);
        // Accounts as the account dialog stores them, statement days and all.
        DataFolderFixture::AddCashAccount(db, "Compte courant", "Checking", 0);
        DataFolderFixture::AddCashAccount(db, "Livret", "Savings", 1);
        AddAccount(db, "PEA", "Stocks", 2);
        // The share account names the cash account that the purchase below passes to
        // RecordShareOperation.
        db.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Compte courant'");
        for (int n = 1; n <= 30; ++n)
            AddMovement(db, MovementTable::Posted,
                        Row(n, "Compte courant", wxString::Format("2023-%02d-15", n % 12 + 1), -50 * n,
                            wxString::Format("2023 posted %d", n)));
        db.ExecuteUpdate("UPDATE Mouvements SET Instrument = 'Transfer sent', Tier = 'Livret' WHERE Ordinal = 3");
        // The other side of row 3, which the loop dated in April (3 % 12 + 1 = 4) with -50 * 3 =
        // -150; date and amount are repeated here by hand and must follow the loop's formulas if
        // those change.
        AddMovement(db, MovementTable::Posted,
                    Row(41, "Livret", "2023-04-15", -150, "", "Transfer received", "Compte courant"));
        db.ExecuteUpdate("UPDATE Mouvements SET Note = '', Categorie = 'Account to account transfer' WHERE "
                         "Ordinal IN (3, 41)");
        // The head's -9000 is the sum of its two items, -6000 and -3000. All three share the
        // account and the note "Rent", which hold the group together.
        AddMovement(db, MovementTable::Posted,
                    Row(47, "Compte courant", "2023-08-01", -9000, "Rent", "Check", "Landlord", "Global"));
        AddMovement(db, MovementTable::Posted,
                    Row(48, "Compte courant", "2023-08-01", -6000, "Rent", "Check", "Landlord", "Detail"));
        AddMovement(db, MovementTable::Posted,
                    Row(49, "Compte courant", "2023-08-01", -3000, "Rent", "Check", "Landlord", "Detail"));
        db.ExecuteUpdate("INSERT OR IGNORE INTO Categories (Categorie) VALUES ('Food')");
        // The days are n - 40, so 55 to 58 fall on 15 to 18 December.
        for (int n = 55; n <= 58; ++n)
            AddMovement(db, MovementTable::Pending,
                        Row(n, "Livret", wxString::Format("2023-12-%02d", n - 40), -n,
                            wxString::Format("2023 pending %d", n)));
        // The rows above were numbered by hand, so the counter is set to the highest of them; the
        // purchase then takes 59, as the assertion checks.
        otherGeneral.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 58");
        ShareOperationRow buy;
        buy.compte = "PEA";
        buy.dateOperation = "2023-05-02";
        buy.operation = "Buy";
        buy.titre = "TOTAL SA";
        buy.categorie = "Investments";
        ASSERT_TRUE(FillShareAmounts(ShareOperationKindOf("Buy"), "10", "45000", "500", "", buy));
        const ShareRecordOutcome bought = RecordShareOperation(db, otherGeneral, buy, "Compte courant");
        ASSERT_EQ(bought.row.ordinal, "59");
        ASSERT_TRUE(bought.twinWritten);
    }
    ASSERT_TRUE(wxCopyFile(path, target));
}

// Ordinal is found by its column name, so its place in the table does not matter; every other
// column goes into the text in table order. A null shows as "NULL" and so differs from an empty
// text.
std::vector<wxString> RowsInNumberOrder(const wxString& path) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    std::vector<std::pair<long long, wxString>> rows;
    for (const char* table : kTables) {
        wxSQLite3ResultSet rs = db.ExecuteQuery(wxString("SELECT * FROM ") + table);
        while (rs.NextRow()) {
            wxString text = table;
            long long number = 0;
            for (int c = 0; c < rs.GetColumnCount(); ++c) {
                if (rs.GetColumnName(c) == "Ordinal")
                    number = rs.GetInt64(c).GetValue();
                else
                    text << "|" << (rs.IsNull(c) ? wxString("NULL") : rs.GetAsString(c));
            }
            rows.emplace_back(number, text);
        }
    }
    // Stable, so rows with the same number stay in the order they were read, and the result does
    // not change from run to run for that reason.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<wxString> texts;
    for (const auto& row : rows) texts.push_back(row.second);
    return texts;
}

// Both tables are walked, so a transfer may be listed from each of its sides, once with either row
// on the left of the arrow. A group is listed only from its "Global" row, never from an item.
std::vector<wxString> LinksFound(const wxString& path) {
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    std::vector<wxString> links;
    for (MovementTable table : {MovementTable::Posted, MovementTable::Pending}) {
        wxSQLite3ResultSet rs =
            db.ExecuteQuery(wxString("SELECT Ordinal FROM ") + MovementTableName(table) + " ORDER BY Ordinal");
        while (rs.NextRow()) {
            const MovementRow row = *ReadMovement(db, table, rs.GetAsString(0));
            if (const auto other = FindCorrespondingTransaction(db, row))
                links.push_back("transfer " + Values(row) + " -> " + MovementTableName(other->table) + " " +
                                Values(other->row));
            if (row.nature == "Global") {
                const CompositeGroup group = LoadCompositeGroup(db, table, row.compte, row.note);
                wxString items;
                for (const MovementRow& item : group.items) items << " [" << Values(item) << "]";
                links.push_back("group " + Values(*group.head) + items);
            }
        }
    }
    return links;
}

// Number 41 held in two years gives a text such as "41: Quendrix2023 Mouvements Quendrix2024
// MouvementsEnAttente". Two rows of the same file count as shared too.
std::vector<wxString> SharedNumbers(const std::vector<wxString>& paths) {
    const auto numbers = NumbersOfYears(paths);
    std::vector<wxString> shared;
    for (auto it = numbers.begin(); it != numbers.end();) {
        const auto range = numbers.equal_range(it->first);
        if (std::distance(range.first, range.second) > 1) {
            wxString text = wxString::Format("%lld:", it->first);
            for (auto holder = range.first; holder != range.second; ++holder) text << " " << holder->second;
            shared.push_back(text);
        }
        // Jumps past all holders of this number, so each shared number is reported once.
        it = range.second;
    }
    return shared;
}

// The map is sorted by number, so its last key is the highest; 0 stands for no rows at all.
long long HighestNumber(const std::vector<wxString>& paths) {
    const auto numbers = NumbersOfYears(paths);
    return numbers.empty() ? 0 : numbers.rbegin()->first;
}

// `salary` and `rent` go in with the sign the caller gives them; the direction is set apart, "C"
// and "D". Both rows are saved by the one Commit.
void RecordSalaryAndRent(const wxString& path, long long salaryNumber, const wxString& salaryDate,
                         long long salary, const wxString& rentDate, long long rent) {
    wxSQLite3Database db;
    OpenDatabase(db, path);
    WriteTransaction tr(db);
    MovementRow pay = Movement(salaryNumber, "Compte courant", salaryDate, salary, "C", "salary");
    pay.tier = "Tiers 1";
    AddMovement(db, MovementTable::Posted, pay);
    MovementRow due = Movement(salaryNumber + 1, "Compte courant", rentDate, rent, "D", "rent");
    due.tier = "Landlord";
    AddMovement(db, MovementTable::Pending, due);
    tr.Commit();
}

void CreateNextYearThenPutBackTheOldYear(const wxString& oldPath, const wxString& newPath,
                                         const wxString& generalPath, const wxString& oldLabel,
                                         const wxString& newLabel) {
    // The copy has to be taken before the creation, which may change the old year's file.
    const wxString backup = oldPath + ".backup";
    ASSERT_TRUE(wxCopyFile(oldPath, backup));
    NextYearCreationInput input;
    input.oldPath = oldPath;
    input.newPath = newPath;
    input.generalPath = generalPath;
    input.oldLabel = oldLabel;
    input.newLabel = newLabel;
    const NextYearCreationResult created = CreateNextYearDatabase(input);
    // Stops before the restore when the creation failed, with the backup file left in place.
    ASSERT_EQ(created.outcome, NextYearCreationResult::Outcome::Created) << created.error;
    // Copied over the year's own file, as `cp` restores a backup: a connection open on it reads it.
    ASSERT_TRUE(wxCopyFile(backup, oldPath));
    wxRemoveFile(backup);
}
