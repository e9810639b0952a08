// The rows that move from one year's file to a later one: New year > Creation carries the pending
// rows dated after the year and the share operations from the new year's first January under their
// own numbers, New year > Update moves the pending and posted rows of the next year under new
// numbers, and a posting at the opening moves a due pending row of the next year into that year's
// file. Each move takes the row out of the year it leaves in the same commit, so the book holds it
// once. A backup of that year put back later brings the row back: without more it would count twice,
// and the next Update or posting would move it a second time.
//
// So every move is recorded, in the same commit, in the file the row went to (the record travels with
// the row it describes) and in the general base: the table, the row's number in the year it left,
// that year, the year it went to and the values it left with, every column by name. When a year
// enters the book again, a row under a recorded number that still holds exactly the recorded values
// is that moved row's copy and leaves the year again, but only when the receiving year is a year of
// the book and holds the record: a receiving year deleted since, or another file in its place, leaves
// the row as the only copy there is. A row under a recorded number with other values was changed
// after the move (or comes from an older backup): it is kept, under a new number, and named to the
// user as a possible double; a duplicate the user can delete beats a loss.
//
// A number without record (an earlier version's Creation copied the rows and left them) is the
// creation's copy only when the next year holds that number with every column equal, for rows dated
// from the creation's cut on. Such a row that the later year has since posted or changed cannot be
// recognised.
#pragma once

#include "common/BookFiles.h"

#include <set>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The tables a creation carries rows of.
extern const char* const kCarriedTables[2]; // "MouvementsEnAttente", "MouvementsTitres"
// The table of a year's file that records the rows that moved into it.
extern const char* const kMoveRecordTable; // "MovedRows"

// An SQL expression over `alias` giving every column of `table` in `schema` as one text, each column
// named and its value quoted with its type, in the order of the names: two rows give the same text
// only when every column holds the same value, whatever order an upgrade gave the columns. This is
// what "the row a move copied" means. The names come from the file's own schema, never from input.
wxString RowValuesSql(wxSQLite3Database& db, const wxString& schema, const wxString& table,
                      const wxString& alias);

// Where a creation splits the rows it carries: pending rows from the first day of the fiscal year
// after `oldLabel`'s, share operations from 1 January of `newLabel`'s first year (share operations are
// split by calendar year). A row without a date is carried too. Throws std::invalid_argument for
// labels or months no creation could have used.
struct MovingCuts {
    wxString pending;
    wxString shares;
};
MovingCuts CutsOfCreation(const wxString& oldLabel, const wxString& newLabel, int startMonth, int endMonth);

// "SELECT o.rowid AS RowKey, o.Ordinal AS Ordinal FROM <fromSchema>.<table> o ...": the rows of a carried
// table that a creation would carry (dated from the cut, bound as ?<cutIndex>) and whose copy `toSchema`
// holds under the same number with every column equal (RowValuesSql).
wxString CopiedRowsSql(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                       const wxString& toSchema, int cutIndex);

// Records moves of rows of one table, inside the transaction of the connection that moves them: the
// row is read where it is before it leaves. The record goes to the receiving year `toSchema` and, when
// `generalSchema` is not empty, to the general base attached under that name. Errors throw.
class MoveRecorder {
public:
    MoveRecorder(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                 const wxString& toSchema, const wxString& generalSchema, const wxString& fromLabel,
                 const wxString& toLabel);
    MoveRecorder(const MoveRecorder&) = delete;
    MoveRecorder& operator=(const MoveRecorder&) = delete;

    // The row numbered `number`, as it is now.
    void Record(long long number);
    // The rows whose numbers the query gives; it may use ?<cutIndex> (1 to 9), bound to `cut`.
    void RecordAll(const wxString& numbersSql, int cutIndex, const wxString& cut);

private:
    void MakeTables();

    wxSQLite3Database& m_db;
    wxString m_table, m_fromLabel, m_toLabel, m_select;
    std::vector<wxString> m_targets;
    bool m_tablesMade = false;
};

// The general base attached to a year's connection for the time of a move, under our own alias, so
// that the record and the move are one commit. The connection must hold no transaction; errors throw.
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

// A year of the book as the joining took it from the folder's list.
struct MovedRowsYear : BookYear {
    bool entering = false; // put back, copied in or new to the book: it may hold rows that moved
};

// A row kept under a recorded number, its values other than those it moved with.
struct KeptRow {
    wxString path;
    wxString table;
    long long rowid = 0;
    long long number = 0;
    wxString description; // year, account, date, third party (or share) and amount, for the user
};

struct MovedRowsOutcome {
    std::vector<KeptRow> kept;
    std::vector<wxString> leftOut; // years whose rows that moved could not be taken out: not to be read
    wxString message;              // why, naming the first such file; empty when none
    int removed = 0;
};

// What the joining does before it reads the rows of the years: each entering year gives up the rows
// that moved out of it to a year of `years` (by the records, then, without record, the creation's
// copies the next year holds equal in every column), in one transaction per year, opened only when
// the reading found a row to take out: a year with none is not written. A year whose records or
// rows cannot be read now, or whose rows cannot be taken out, is left out. `startMonth` and
// `endMonth` are the book's fiscal months (0 when none is stored: no creation ran, so no copy is
// taken out without record).
MovedRowsOutcome TakeOutMovedRows(const std::vector<MovedRowsYear>& years, int startMonth, int endMonth);

// The same for the moves an earlier version recorded only in the general base `generalDb` (its
// Creation's carries), whose copy a backup put back may have left in a year the book trusts: for each
// such record the receiving year of `years` still holds the row of, as it moved, the record is written
// into that year, so that it travels with the row from now on, and a row of the year it left holding
// exactly the recorded values leaves it, entering or not, in one transaction over both files. A record
// whose receiving year is missing or holds the row no more takes nothing out.
MovedRowsOutcome TakeOutCopiesOnlyTheBookRecorded(wxSQLite3Database& generalDb,
                                                  const std::vector<MovedRowsYear>& years);

// What the user is told of a year left out because the rows that moved out of it to a later year
// could not be taken out (a write failed), and because whether any did could not be checked (a read
// failed: the year's or a later year's file), `cause` saying why.
wxString MovedRowsLeftOutMessage(const wxString& yearPath, const wxString& cause);
wxString MovedRowsNotCheckedMessage(const wxString& yearPath, const wxString& cause);

// What the user is told of the rows kept as possible doubles; empty when there is none.
wxString PossibleDoublesMessage(const std::vector<KeptRow>& kept);
