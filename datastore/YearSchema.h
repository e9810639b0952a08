// The yearly database "Quendrix<YearLabel>.db": its tables, their final columns, the reference
// rows a new file starts with, and its creation. The upgrade chain (YearUpgrade.h) brings older
// files to the same definitions, so every column definition lives here and nowhere else.
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct YearColumn {
    const char* name;
    const char* definition; // type, default and constraint, as declared
    bool addedByUpgrade;    // appended by the upgrade chain, not created with the file
};

struct YearTable {
    const char* name;
    std::vector<YearColumn> columns; // in their order in the final format
    bool createdByUpgrade;           // MostUsedTiers: made by the upgrade only
};

// Every table of the final format, the 20 created ones in their order of creation, then the one
// only the upgrade makes.
const std::vector<YearTable>& YearTables();
// The table of that name; throws std::invalid_argument for any other name.
const YearTable& YearTableByName(const wxString& name);
// "CREATE TABLE <asName> (...)" with the table's columns: the final ones, or only those a new
// file is created with.
wxString CreateYearTableSql(const YearTable& table, const wxString& asName, bool withUpgradeColumns);
// The column's definition as it follows "ADD COLUMN"; throws std::invalid_argument when the table
// has no such column.
wxString YearColumnSql(const wxString& table, const wxString& column);
// Column names written in SQL: quoted, since two of them hold a blank.
wxString QuotedName(const wxString& name);

// The indexes of the final format, as "CREATE INDEX IF NOT EXISTS" statements: the statement and
// the pending cut-off read the rows of one account by date, the display looks for the rows with a
// blank reconciliation mark, and the reports and the query ask whether a group's head has items.
const std::vector<const char*>& YearIndexSql();

// The fixed reference rows of a new file.
struct DefaultInstrument {
    const char* name;
    const char* sens;
    const char* display;
    const char* checking;
    const char* checkingPro;
    const char* lifeInsurance;
    const char* savings;
    const char* stocks;
    const char* loan;
};
// The six account types in their order ("Loan" ... "Stocks"); "Consolidation" has no row.
const std::vector<const char*>& DefaultAccountTypes();
// The 23 payment instruments of a new file, in their order of insertion.
const std::vector<DefaultInstrument>& DefaultInstruments();

// "Quendrix2024.db" for the data folder name "Quendrix" and the label "2024".
wxString YearDatabaseFileName(const wxString& dataFolderName, const wxString& yearLabel);

struct YearCreationResult {
    bool ok = false;
    wxString error; // the database's message when creation failed
};
// Shown (through the catalog) by the caller when creation failed.
extern const char* const kYearCreationFailedMessage;

// Makes a new yearly file with its 20 tables and the reference rows of TypesDeCompte,
// Instruments and DBTerms (each term with its translation in the current catalog), in one
// transaction on a connection of its own. The file is built under FileBeingMadePath(path) and
// renamed into place once committed, so an interruption never leaves a partly made file under the
// yearly name. A file that already holds tables is left as it was and reported as a failure.
YearCreationResult CreateYearDatabase(const wxString& path);

// Where a database file is built before it takes its name: in the same folder (a rename within
// a folder is atomic), and not named "*.db", so no listing of the data folder takes it for one.
wxString FileBeingMadePath(const wxString& path);
// Renames the made file over `path` in one step; false when the rename failed.
bool ReplaceFileWith(const wxString& madePath, const wxString& path);

// The tables ("Table") and columns ("Table.Column") of the final format that the open yearly
// database lacks; empty for a complete file.
std::vector<wxString> MissingYearSchemaParts(wxSQLite3Database& db);
