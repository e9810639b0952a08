/*
 * Describes the tables of a yearly database as data, and uses that description both to create a
 * new file and to report what an existing one lacks. The lists are built once, on first use, and
 * shared by the SQL builders, the creation and the comparison. Parts flagged as coming from an
 * upgrade are left out of a new file but still counted by the comparison. Creation fills a file
 * under a temporary name in one transaction, closes it, and only then renames it to the yearly
 * name.
 */
#include "datastore/YearSchema.h"
#include "common/DatabaseOpening.h"
#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include <cstdio>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <wx/filefn.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// wxTRANSLATE only marks the text for the translation catalogue; the constant stays in English
// until its user translates it.
const char* const kYearCreationFailedMessage = wxTRANSLATE("Creation of annual database failed");

namespace {

// The order of the columns here is their order in the created table. SQLite converts a quoted
// default to the column's type, so INT DEFAULT '1' stores the number 1.
std::vector<YearTable> BuildYearTables() {
    // Mouvements and MouvementsEnAttente share this list, so a column added here goes to both.
    // Ordinal must stay spelled INTEGER PRIMARY KEY: only that type name makes it SQLite's row id,
    // numbered by SQLite when an insert gives no value, which INT PRIMARY KEY would not do.
    const std::vector<YearColumn> movementColumns = {
        {"Ordinal", "INTEGER PRIMARY KEY", false},
        {"Compte", "TEXT", false},
        {"DateComptabilisation", "DATE", false},
        {"DateOperation", "DATE", false},
        {"Instrument", "TEXT", false},
        {"Tier", "TEXT", false},
        {"DebitCredit", "TEXT", false},
        {"Montant", "INT", false},
        {"Categorie", "TEXT", false},
        {"Rapprochement", "TEXT", false},
        {"Note", "TEXT", false},
        {"Nature", "TEXT", false},
        {"NumGrandLivre", "INT", false},
        {"NoteDetail", "TEXT", false},
        {"DateValidationRap", "TEXT DEFAULT ''", false},
    };
    // The flag that ends a column marks it as added by an upgrade, and the flag that ends a table
    // marks the whole table so. A part flagged true is absent from a file fresh from
    // CreateYearDatabase; an unflagged one is created with it.
    return {
        {"Banks", {{"Name", "TEXT UNIQUE NOT NULL", false}}, false},
        {"Budget",
         {{"Categorie", "TEXT", false},
          {"Montant", "INT", false},
          {"DebitCredit", "TEXT", false},
          {"Compte", "TEXT DEFAULT ''", true}},
         false},
        {"Categories",
         {{"Categorie", "TEXT UNIQUE NOT NULL", false}, {"ClasseTVA", "INT DEFAULT '0'", true}},
         false},
        {"CompositeAccounts", {{"CompositeAccount", "TEXT UNIQUE NOT NULL", false}}, false},
        {"CompositeCategories", {{"CompositeCategorie", "TEXT UNIQUE NOT NULL", false}}, false},
        {"CompositeTiers", {{"CompositeTier", "TEXT UNIQUE NOT NULL", false}}, false},
        {"ComptesCourants",
         {
             {"Compte", "TEXT UNIQUE NOT NULL", false},
             {"SoldeInitial", "INT", false},
             {"CardCutoffDay", "TEXT", false},
             {"CardDebitDay", "TEXT", false},
             {"RANK", "INT", false},
             {"Type", "TEXT", false},
             {"Etablissement", "TEXT", false},
             {"NumeroDeCompte", "TEXT", false},
             {"SoldeReel", "TEXT", false},
             {"Modifiable", "TEXT", false},
             {"Matched", "TEXT", false},
             {"JourReleve", "TEXT", false},
             {"RankInstrument", "INT DEFAULT '1'", false},
             {"RankDateOperation", "INT DEFAULT '2'", false},
             {"RankMontant", "INT DEFAULT '3'", false},
             {"MajLifeInsurance", "TEXT", false},
             {"RankDateComptabilisation", "INT DEFAULT '0'", false},
             {"MonthStartOfExercise", "INT DEFAULT '1'", false},
             {"MonthEndOfExercise", "INT DEFAULT '12'", false},
             {"NCarte", "TEXT DEFAULT 'N'", false},
             {"NumGL", "TEXT DEFAULT 'N'", false},
             {"AuthorizedLimit", "INT DEFAULT '0'", false},
             {"PremierJourReleve", "TEXT DEFAULT '01'", true},
             {"DernierJourReleve", "TEXT DEFAULT '99'", true},
             {"Currency", "TEXT DEFAULT 'EUR'", true},
         },
         false},
        {"ComptesTitres",
         {
             {"Compte", "TEXT UNIQUE NOT NULL", false},
             {"Etablissement", "TEXT", false},
             {"NumeroDeCompte", "TEXT", false},
             {"Matched", "TEXT", false},
             {"Type", "TEXT", false},
             {"Modifiable", "TEXT", false},
             {"Rank", "INT", false},
             {"CompteAssocie", "TEXT", false},
             {"DerniereEvaluation", "INT", false},
             {"DateDerniereEvaluationJJMMAAAA", "TEXT", false},
         },
         false},
        {"ComptesConsolides",
         {
             {"CompteConsolide", "TEXT UNIQUE NOT NULL", false},
             {"RankDateOperation", "INT DEFAULT '0'", false},
             {"RankDateComptabilisation", "INT DEFAULT '1'", false},
             {"RankInstrument", "INT DEFAULT '2'", false},
             {"RankMontant", "INT DEFAULT '3'", false},
         },
         false},
        {"DBTerms", {{"en", "TEXT UNIQUE NOT NULL", false}, {"fr", "TEXT", false}}, false},
        {"Instruments",
         {
             {"Instrument", "TEXT UNIQUE NOT NULL", false},
             {"Sens", "TEXT", false},
             {"Display", "TEXT", false},
             {"Checking", "TEXT", false},
             {"Checking Pro", "TEXT", false},
             {"Life Insurance", "TEXT", false},
             {"Savings", "TEXT", false},
             {"Stocks", "TEXT", false},
             {"Loan", "Text", false},
         },
         false},
        {"Mouvements", movementColumns, false},
        {"MouvementsEnAttente", movementColumns, false},
        {"MouvementsTitres",
         {
             {"Ordinal", "INTEGER PRIMARY KEY", false},
             {"Compte", "TEXT", false},
             {"DateOperation", "DATE", false},
             {"Operation", "TEXT", false},
             {"Titre", "TEXT", false},
             {"Nombre", "INT", false},
             {"CoutTitres", "INT", false},
             {"Frais", "INT", false},
             {"Cours", "DOUBLE", false},
             {"Categorie", "TEXT", false},
             {"Rapprochement", "TEXT", false},
             {"Note", "TEXT", false},
             {"Dividends", "INT", true},
         },
         false},
        {"MouvementsType",
         {{"Tier", "TEXT", false},
          {"Instrument", "TEXT", false},
          {"Categorie", "TEXT", false},
          {"Banque", "TEXT", false}},
         false},
        {"PresentationReleve",
         {{"Compte", "TEXT", false}, {"Instrument", "TEXT", false}, {"Rank", "INT", false}},
         false},
        {"QuickenTransactionCodes",
         {{"CodeQuicken", "TEXT UNIQUE NOT NULL", false}, {"CodeQX", "TEXT", false}},
         false},
        {"Tiers",
         {{"Tier", "TEXT UNIQUE NOT NULL", false},
          {"InfoDivers", "TEXT", false},
          {"NCarte", "INT DEFAULT ''", false}},
         false},
        {"TousLesComptes",
         {{"Compte", "TEXT", false},
          {"Type", "TEXT", false},
          {"Rank", "INT", false},
          {"Currency", "TEXT DEFAULT 'EUR'", true}},
         false},
        {"TypesDeCompte", {{"TypeDeCompte", "TEXT UNIQUE NOT NULL", false}}, false},
        {"MostUsedTiers", {{"Tier", "TEXT", false}, {"Count", "INT", false}}, true},
    };
}

} // namespace

// The list is a local static, built at the first call and kept until the program ends, so
// references to its tables and columns stay valid.
const std::vector<YearTable>& YearTables() {
    static const std::vector<YearTable> tables = BuildYearTables();
    return tables;
}

// The name must match in case too: "mouvements" throws, although SQLite itself would find the
// table.
const YearTable& YearTableByName(const wxString& name) {
    for (const YearTable& t : YearTables())
        if (name == t.name) return t;
    throw std::invalid_argument("not a table of the yearly database");
}

// Quotes let a name such as Checking Pro, which holds a space, stand in SQL. A quote inside the
// name is doubled, as SQL requires, so that it does not end the name early.
wxString QuotedName(const wxString& name) {
    wxString quoted = name;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

// The layout comes from the table but the name from asName, so the same columns can be created
// under another name. Definitions go into the SQL unquoted, since they hold types and constraints.
// For Categories without upgrade columns the result is CREATE TABLE "Categories" ("Categorie" TEXT
// UNIQUE NOT NULL); with them, "ClasseTVA" INT DEFAULT '0' follows after a comma.
wxString CreateYearTableSql(const YearTable& table, const wxString& asName, bool withUpgradeColumns) {
    wxString sql = "CREATE TABLE " + QuotedName(asName) + " (";
    bool first = true;
    for (const YearColumn& c : table.columns) {
        if (c.addedByUpgrade && !withUpgradeColumns) continue;
        // The comma depends on what has been written, not on the position in the list, because
        // columns may be skipped.
        if (!first) sql += ", ";
        sql += QuotedName(c.name) + " " + c.definition;
        first = false;
    }
    return sql + ")";
}

// Gives the same name and definition that CreateYearTableSql writes, so a column added later can
// match one created with its table. The columns flagged as upgrades carry no UNIQUE or PRIMARY
// KEY, which SQLite refuses in ALTER TABLE ADD COLUMN; a newly flagged column must keep to that.
// An unknown table and an unknown column both throw, with different texts.
wxString YearColumnSql(const wxString& table, const wxString& column) {
    for (const YearColumn& c : YearTableByName(table).columns)
        if (column == c.name) return QuotedName(c.name) + " " + c.definition;
    throw std::invalid_argument("not a column of the yearly database");
}

// IF NOT EXISTS makes the statements repeatable on a file that already has the indexes, but the
// tables must be there first. SQLite uses an index with a WHERE only for queries whose own
// condition implies it, so a query on Nature has to keep to these values to benefit.
const std::vector<const char*>& YearIndexSql() {
    static const std::vector<const char*> indexes = {
        "CREATE INDEX IF NOT EXISTS MouvementsCompteDate ON Mouvements (Compte, DateOperation)",
        "CREATE INDEX IF NOT EXISTS MouvementsEnAttenteCompteDate ON MouvementsEnAttente (Compte, "
        "DateOperation)",
        // Each display asks whether any row of the year holds the blank mark; only those rows are
        // indexed, so the answer costs nothing and the writes almost nothing.
        "CREATE INDEX IF NOT EXISTS MouvementsBlankMark ON Mouvements (Rapprochement) WHERE Rapprochement = "
        "' '",
        // The items of composite groups by their group (account and reference): whether a group's
        // head still has items is one look, and only items are indexed.
        "CREATE INDEX IF NOT EXISTS MouvementsGroupItems ON Mouvements (Compte, Note) WHERE Nature IN "
        "('Detail', "
        "'Multi', 'Split')",
        "CREATE INDEX IF NOT EXISTS MouvementsEnAttenteGroupItems ON MouvementsEnAttente (Compte, Note) "
        "WHERE Nature "
        "IN ('Detail', 'Multi', 'Split')",
    };
    return indexes;
}

// These six names are also columns of the Instruments table, letter for letter. Changing one here
// alone would break that match.
const std::vector<const char*>& DefaultAccountTypes() {
    static const std::vector<const char*> types = {
        wxTRANSLATE("Loan"),    wxTRANSLATE("Checking"),       wxTRANSLATE("Checking Pro"),
        wxTRANSLATE("Savings"), wxTRANSLATE("Life Insurance"), wxTRANSLATE("Stocks"),
    };
    return types;
}

// After the first two letters, each Y or N belongs to one account type: "Client card" has a Y for
// Checking Pro alone. Names must be unique here, and must also differ from the account types,
// because both lists are inserted into DBTerms, whose English column is UNIQUE. A repeated name
// would make the whole creation fail.
const std::vector<DefaultInstrument>& DefaultInstruments() {
    static const std::vector<DefaultInstrument> rows = {
        // clang-format off
        // name                                         Sens Disp Chk  Pro  Life Sav  Stk  Loan
        {wxTRANSLATE("Advance"),                        "D", "Y", "N", "N", "Y", "N", "N", "N"},
        {wxTRANSLATE("Buy"),                            "C", "Y", "N", "N", "N", "N", "Y", "N"},
        {wxTRANSLATE("Buy up"),                         "D", "Y", "N", "N", "Y", "N", "N", "N"},
        {wxTRANSLATE("Card refund"),                    "C", "Y", "Y", "Y", "N", "N", "N", "N"},
        {wxTRANSLATE("Check"),                          "D", "Y", "Y", "Y", "N", "N", "N", "N"},
        {wxTRANSLATE("Client card"),                    "C", "Y", "N", "Y", "N", "N", "N", "N"},
        {wxTRANSLATE("Client check"),                   "C", "Y", "N", "Y", "N", "N", "N", "N"},
        {wxTRANSLATE("Debit card"),                     "D", "Y", "Y", "Y", "N", "N", "N", "N"},
        {wxTRANSLATE("Deposit Check or Cash"),          "C", "Y", "Y", "N", "N", "Y", "N", "N"},
        {wxTRANSLATE("Deposit cash"),                   "C", "Y", "N", "Y", "N", "Y", "N", "N"},
        {wxTRANSLATE("Deposit check"),                  "C", "Y", "N", "Y", "N", "Y", "N", "N"},
        {wxTRANSLATE("Direct debit"),                   "D", "Y", "Y", "Y", "N", "N", "N", "Y"},
        {wxTRANSLATE("Dividends"),                      "C", "Y", "N", "N", "N", "N", "Y", "N"},
        {wxTRANSLATE("New funds deposited"),            "C", "N", "N", "N", "N", "Y", "N", "N"},
        {wxTRANSLATE("No-cost shares addition"),        "C", "Y", "N", "N", "N", "N", "Y", "N"},
        {wxTRANSLATE("No-cost shares withdrawal"),      "D", "Y", "N", "N", "N", "N", "Y", "N"},
        {wxTRANSLATE("Reimbursement of advance"),       "D", "N", "N", "N", "N", "Y", "N", "N"},
        {wxTRANSLATE("Sell"),                           "D", "Y", "N", "N", "N", "N", "Y", "N"},
        {wxTRANSLATE("Transfer received"),              "C", "Y", "Y", "Y", "Y", "Y", "N", "Y"},
        {wxTRANSLATE("Transfer sent"),                  "D", "Y", "Y", "Y", "Y", "Y", "N", "Y"},
        {wxTRANSLATE("Update value"),                   "C", "Y", "N", "N", "Y", "N", "N", "N"},
        {wxTRANSLATE("Year-end value"),                 "C", "Y", "N", "N", "Y", "N", "N", "N"},
        {wxTRANSLATE("Withdrawal"),                     "D", "Y", "Y", "Y", "N", "Y", "N", "N"},
        // clang-format on
    };
    return rows;
}

// Nothing separates name and label, so an empty label gives the general database's own file name.
// PreviousYearFilePath returns before that can happen.
wxString YearDatabaseFileName(const wxString& dataFolderName, const wxString& yearLabel) {
    return dataFolderName + yearLabel + ".db";
}

namespace {

// Stores the English text with its translation in the program's current language; wxGetTranslation
// returns the English text itself when it finds none. The reset makes the statement ready for the
// next term.
void InsertTerm(wxSQLite3Statement& st, const char* english) {
    st.Bind(1, wxString(english));
    st.Bind(2, wxGetTranslation(english));
    st.ExecuteUpdate();
    st.Reset();
}

// Views and indexes do not count. A file of zero bytes is an empty database to SQLite and gives 0.
bool HasAnyTable(wxSQLite3Database& db) {
    return db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") > 0;
}

} // namespace

// The temporary file is in the same folder, so the rename stays within one file system. Its
// extension is "creating", so IsYearDatabaseFile does not take a leftover for a yearly file.
wxString FileBeingMadePath(const wxString& path) {
    return path + ".creating";
}

bool ReplaceFileWith(const wxString& madePath, const wxString& path) {
    // rename() replaces the target in one step: a reader sees the old file or the new one.
    return std::rename(madePath.fn_str(), path.fn_str()) == 0;
}

namespace {

// SQLite's own names ignore ASCII case only, as its NOCASE collation does.
std::string AsciiLower(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// Lists a missing table by its name alone and a missing column as "Budget.Compte"; an empty list
// means that every described part is there. Only names are compared, not types or defaults. A file
// that CreateYearDatabase has just made still gets the upgrade parts listed, such as
// MostUsedTiers.
std::vector<wxString> MissingYearSchemaParts(wxSQLite3Database& db) {
    // Each table's columns are read once: a look-up per column prepared hundreds of statements on
    // every yearly file at each start-up.
    std::unordered_map<std::string, std::string> tables; // the name in lower case -> as stored
    {
        // Views are read as well, so a view that bears a table's name counts as that table, and
        // its columns are then checked in the same way.
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT name FROM sqlite_master WHERE type IN ('table','view')");
        while (rs.NextRow()) {
            const std::string name(rs.GetAsString(0).utf8_str().data());
            tables.emplace(AsciiLower(name.c_str()), name);
        }
    }
    std::vector<wxString> missing;
    wxSQLite3Statement columnsOf = db.PrepareStatement("SELECT name FROM pragma_table_info(?)");
    for (const YearTable& table : YearTables()) {
        const auto found = tables.find(AsciiLower(table.name));
        if (found == tables.end()) {
            missing.push_back(table.name);
            // The columns of an absent table are not listed one by one, since they are missing
            // with it.
            continue;
        }
        std::unordered_set<std::string> columns;
        columnsOf.Bind(1, wxString::FromUTF8(found->second.c_str()));
        {
            wxSQLite3ResultSet rs = columnsOf.ExecuteQuery();
            while (rs.NextRow())
                columns.insert(std::string(rs.GetAsString(0).utf8_str().data()));
        }
        // SQLite refuses to bind a new value to a statement that has been run and not reset, so
        // this must come before the next table's Bind.
        columnsOf.Reset();
        for (const YearColumn& column : table.columns)
            if (!columns.count(column.name)) missing.push_back(wxString(table.name) + "." + column.name);
    }
    return missing;
}

// Failures of the database come back as text in the result, and ok becomes true only after the
// final rename. Until then the yearly path is only read, so a failed creation leaves whatever was
// there.
YearCreationResult CreateYearDatabase(const wxString& path) {
    YearCreationResult result;
    if (wxFileExists(path)) {
        // An existing yearly file must never be touched; an empty one (left by an older program's
        // failed creation) is made again like a missing one.
        wxSQLite3Database probe;
        try {
            // Read-only access means that the probe cannot create or alter the file. One that
            // cannot be read as a database ends in the handler below and is kept, not replaced.
            OpenDatabase(probe, path, WXSQLITE_OPEN_READONLY);
            const bool hasTables = HasAnyTable(probe);
            probe.Close();
            if (hasTables) {
                result.error = "the file already holds tables";
                return result;
            }
        } catch (const wxSQLite3Exception& e) {
            result.error = e.GetMessage();
            return result;
        }
    }
    // The file is made under another name and takes its own only when complete, so an
    // interruption at any moment leaves either no yearly file or a whole one.
    const wxString made = FileBeingMadePath(path);
    // A run stopped between the commit and the rename leaves a complete file under this name.
    // Opening it again would make the first CREATE TABLE fail, so the work starts from nothing.
    if (wxFileExists(made)) wxRemoveFile(made);
    wxSQLite3Database db;
    try {
        OpenDatabase(db, made, WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        // One transaction holds all the tables, indexes and rows; without it SQLite would commit
        // each statement by itself, with a write to disk every time.
        WriteTransaction tr(db, WXSQLITE_TRANSACTION_EXCLUSIVE);
        // Tables flagged as upgrades are skipped, and the false argument drops the flagged columns
        // of the others. The new file therefore starts in the layout that precedes the upgrades
        // and needs them like an older file.
        for (const YearTable& table : YearTables())
            if (!table.createdByUpgrade) db.ExecuteUpdate(CreateYearTableSql(table, table.name, false));
        // An index needs its table and columns to exist, so this follows the tables. The indexes
        // name only unflagged columns; one on an upgrade column would fail here.
        for (const char* index : YearIndexSql())
            db.ExecuteUpdate(index);

        // Statements are compiled against the schema, so they can be prepared only once the tables
        // have been created.
        wxSQLite3Statement term = db.PrepareStatement("INSERT INTO DBTerms (en, fr) VALUES (?, ?)");
        wxSQLite3Statement type = db.PrepareStatement("INSERT INTO TypesDeCompte (TypeDeCompte) VALUES (?)");
        // The type is stored in English in TypesDeCompte, and DBTerms pairs the same English text
        // with its translation.
        for (const char* name : DefaultAccountTypes()) {
            type.Bind(1, wxString(name));
            type.ExecuteUpdate();
            type.Reset();
            InsertTerm(term, name);
        }
        wxSQLite3Statement instrument =
            db.PrepareStatement("INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking "
                                "Pro\", \"Life Insurance\", "
                                "Savings, Stocks, Loan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const DefaultInstrument& row : DefaultInstruments()) {
            // The values must stand in the order of the INSERT's column list, as they are bound by
            // position: values[0], the name, goes to parameter 1 and values[8] to parameter 9. A
            // new column needs a change in the list, the placeholders, this array and the loop's
            // limit.
            const char* values[] = {row.name,     row.sens,        row.display,
                                    row.checking, row.checkingPro, row.lifeInsurance,
                                    row.savings,  row.stocks,      row.loan};
            for (int i = 0; i < 9; ++i)
                instrument.Bind(i + 1, wxString(values[i]));
            instrument.ExecuteUpdate();
            instrument.Reset();
            InsertTerm(term, row.name);
        }
        // The statements would otherwise live until the end of the block, and sqlite3_close
        // refuses a connection that still has unfinalized ones.
        term.Finalize();
        type.Finalize();
        instrument.Finalize();
        tr.Commit();
        // The database is closed before the rename, so that the yearly name goes to a finished
        // file that this connection no longer holds.
        db.Close();
        if (ReplaceFileWith(made, path))
            result.ok = true;
        else
            result.error = "the new file could not take its name";
    } catch (const std::exception& e) {
        result.error = wxString::FromUTF8(e.what());
    } catch (const wxSQLite3Exception& e) {
        result.error = e.GetMessage();
    }
    // Exceptions and a failed rename all end here. The database is declared outside the try block
    // so that it can still be closed, which comes before the removal of its file. The file at the
    // yearly path is not touched.
    if (!result.ok) {
        if (db.IsOpen()) db.Close();
        if (wxFileExists(made)) wxRemoveFile(made);
    }
    return result;
}
