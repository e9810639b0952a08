// The rows New year > Creation carries into the next year under their own numbers: pending rows
// dated after the year and share operations from the new year's first January. They are the only
// rows two years of one book may rightly hold under one number, and only while the older year's
// row is the copy the creation left behind (a backup of the old year put back after it, or a book
// of an earlier version, whose creation copied and left the old rows). Any other number two years
// share is a collision: two copies of the data folder used apart give the same next numbers, very
// often to rows of the same account and third party (a monthly rent, a salary).
//
// So that a changed row in the new year is still known for the one the copy stands for, the
// creation records, in the general base and in the same commit as the carry, each carried row's
// number, the year it came from, the year it went to and the values it carried. A number shared by
// those two years is one transaction seen twice when the row in the year it came from still holds
// exactly the recorded values; for a number without record (an earlier version's creation, or one
// made in another copy of the folder), only when the two years follow each other and every column
// is equal in both. The older row is then a stale copy: it counts nowhere, and the next New year >
// Update takes it out of the old year as the creation would have.
#pragma once

#include <map>
#include <set>
#include <tuple>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The tables a creation carries rows of.
extern const char* const kCarriedTables[2]; // "MouvementsEnAttente", "MouvementsTitres"
bool IsCarriedTable(const wxString& table);

// An SQL expression over `alias` giving every column of `table` in `schema` as one text, each
// column named and each value quoted with its type: two rows give the same text only when every
// column holds the same value. The names come from the file's own schema, never from input.
wxString RowValuesSql(wxSQLite3Database& db, const wxString& schema, const wxString& table,
                      const wxString& alias);

// Records, inside the caller's transaction, each row of `fromSchema`.`table` whose number the query
// `numbersSql` gives as carried from the year `fromLabel` to `toLabel`, with its values; the record
// goes to the general base attached as `generalSchema`. `numbersSql` may use ?<cutIndex> (1 to 9),
// bound to `cut`.
void RecordCarriedRows(wxSQLite3Database& db, const wxString& generalSchema, const wxString& fromSchema,
                       const wxString& table, const wxString& numbersSql, int cutIndex, const wxString& cut,
                       const wxString& fromLabel, const wxString& toLabel);

// The general base attached to a year's connection for the time of a carry, under our own alias, so
// that the record and the carry are one commit. The connection must hold no transaction; errors throw.
class AttachedGeneralBase {
public:
    AttachedGeneralBase(wxSQLite3Database& db, const wxString& path);
    ~AttachedGeneralBase();
    AttachedGeneralBase(const AttachedGeneralBase&) = delete;
    AttachedGeneralBase& operator=(const AttachedGeneralBase&) = delete;
    static const char* Schema();

private:
    wxSQLite3Database& m_db;
};

// The records of the general base, read once.
class CarryRecords {
public:
    CarryRecords() = default;
    // Errors throw wxSQLite3Exception; a base without record holds none.
    explicit CarryRecords(wxSQLite3Database& generalDb);

    // Whether the row numbered `number` of `table` in the year `fromLabel`, holding `fromValues`
    // (RowValuesSql), is a stale copy of the row of that number in the later year `toLabel`, holding
    // `toValues`.
    bool SeenTwice(const wxString& table, long long number, const wxString& fromLabel,
                   const wxString& fromValues, const wxString& toLabel, const wxString& toValues) const;

private:
    std::map<std::tuple<wxString, long long, wxString, wxString>, wxString> m_values;
};

// The stale copies among the book's years of `files`: by file, by table, their numbers.
using StaleCopies = std::map<wxString, std::map<wxString, std::set<long long>>>;
StaleCopies FindStaleCopies(wxSQLite3Database& generalDb, const wxArrayString& files,
                            const wxString& dataFolderName);
// The share operations among them, as the readers of share operations pass them over.
std::map<wxString, std::set<long long>> StaleShareOperations(wxSQLite3Database& generalDb,
                                                             const wxArrayString& files,
                                                             const wxString& dataFolderName);
