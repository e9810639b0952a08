// The rows that move from one year's file to a later one: New year > Creation carries the pending
// rows dated after the year and the share operations from the new year's first January under their
// own numbers, New year > Update moves the pending and posted rows of the next year under new
// numbers, and a posting at the opening moves a due pending row of the next year into that year's
// file, posted under a new number. Each move takes the row out of the year it leaves in the same
// commit, so the book holds it once. Either file put back from a backup taken before the move would
// undo one half of it: the year it left brings a copy back, the year it went to loses the row.
//
// So every move is recorded at both ends, in the same commit: in the file the row left, in the file
// it went to, and in the general base. A record holds the move's identity (MoveId), names the table
// and number the row left with its values, every column by name, and the table and number it got
// where it went with the values it arrived with (a table left empty: the move only removed a row the
// later year held already). Two copies of the book give the same numbers: the records are keyed by
// the move, never by the number, and none is replaced or deleted. A posting within a year that gives
// a pending row a new number is recorded in that year's file, and travels with the posted row when
// Update moves it on, so that the row is followed through it.
//
// At the joining, the records both files hold of a pair of years are compared under each table and
// number: two records are one move when their identities agree, or when they name the same row left
// with the same values (both copies moved it; an earlier version's record has no identity). A move is
// decided by which of its two files hold it, whichever of them entered: (a) only the year it went to:
// the file it left is older than the move, or the move is another copy's, and a row there under the
// recorded number holding exactly the recorded values is its copy and leaves, the record written
// there in the same commit; a row under that number with other values is kept, and named beside the
// row that moved where it may be that transaction; (b) only the year it left: the file it went to is
// older than the move or from another copy, and the row is brought back there as the move wrote it,
// the record with it, and named to the user: a duplicate the user can delete beats a loss; (c)
// neither: each file stands as it was put back; (d) both: nothing to do. Records an earlier version
// wrote without where the row went keep their own rules (BringBackRowsOnlyTheBookRecorded,
// TakeOutCopiesOnlyTheBookRecorded).
//
// A number without record (an earlier version's Creation copied the rows and left them) is the
// creation's copy only when the next year holds that number with every column equal, for rows dated
// from the creation's cut on.
#pragma once

#include "common/BookFiles.h"

#include <set>
#include <string>
#include <vector>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

// A move's identity: 16 bytes of the system's random source, made when the move is made and written
// with its record at each end, so that two copies of the book that gave one number apart still tell
// their moves apart. Throws wxSQLite3Exception when the source cannot be read.
using MoveId = std::string;
MoveId NewMoveId();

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
// row is read where it is before it leaves, and where it arrived once it did (Arrived). The record
// goes to the year it left `fromSchema`, to the year it went to `toSchema` (the same file for a
// posting within a year) and, when `generalSchema` is not empty, to the general base attached under
// that name. `toTable`: where the rows arrive, empty when the moves only remove rows (RecordRemoved).
// `atTheYearItLeft` false: the file the rows leave cannot be written now (another program's lock) and
// is only read; the record is written at the other ends, and the joining, finding it only where the
// rows went, takes the copies out of the year they left. Errors throw.
class MoveRecorder {
public:
    MoveRecorder(wxSQLite3Database& db, const wxString& table, const wxString& fromSchema,
                 const wxString& toSchema, const wxString& generalSchema, const wxString& fromLabel,
                 const wxString& toLabel, const wxString& toTable, bool atTheYearItLeft = true);
    MoveRecorder(const MoveRecorder&) = delete;
    MoveRecorder& operator=(const MoveRecorder&) = delete;

    // The row numbered `number`, as it is now, to arrive under `toNumber`.
    void Record(long long number, long long toNumber);
    // The row numbered `number`, which leaves without arriving: the later year held it already.
    void RecordRemoved(long long number);
    // The rows whose numbers the query gives, each to arrive under its own number; the query may use
    // ?<cutIndex> (1 to 9), bound to `cut`.
    void RecordAll(const wxString& numbersSql, int cutIndex, const wxString& cut);
    // The rows numbered `numbers`, each to arrive under its own number with the values it leaves with.
    void RecordAll(const std::vector<long long>& numbers);
    // Once the rows recorded have arrived: the values they arrived with, and the records of the
    // postings within the year they left that gave them their numbers, which travel with them.
    void Arrived();

private:
    void MakeTables();
    // One record of the move of the row `number`, at each end, under `known` or a new identity.
    void Write(std::vector<wxSQLite3Statement>& statements, const wxString& arrival, long long number,
               long long toNumber, const wxString& toTable, const MoveId& known = MoveId());

    wxSQLite3Database& m_db;
    wxString m_table, m_toTable, m_fromLabel, m_toLabel, m_select, m_toSchema, m_fromSchema;
    std::vector<wxString> m_targets;
    std::vector<wxSQLite3Statement> m_record, m_removed, m_carried; // by target, prepared at their first use
    bool m_tablesMade = false;
    bool m_anyArrival = false;
    bool m_atTheYearItLeft = true;
};

// The table of records `table` ("MovedRows" or the general base's) in `schema` made, or brought to
// this version's columns and index when an earlier version made it. Errors throw.
void MakeMoveRecordTable(wxSQLite3Database& db, const wxString& schema, const wxString& table);
// The general base's table of records, "CarriedRows".
extern const char* const kGeneralMoveRecordTable;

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
    bool changed = true;   // its records of moves never checked against the other years
    bool foreign = false;  // never numbered by this book: no row that moved is brought back into it
    bool leftOut = false;  // left out of the book by an earlier step: its records are read, it is not written
};

// What tells the user which row it is.
struct MovedRowText {
    wxString label; // the year's
    wxString account;
    wxString date;  // as stored: "YYYY-MM-DD"
    wxString party; // the third party, or the share of a share operation
    wxString cents; // the amount, as stored
};

// A row kept under a recorded number, its values other than those it moved with, named to the user
// beside the row that moved.
struct KeptRow {
    wxString path;
    wxString table;
    long long rowid = 0;
    long long number = 0;
    MovedRowText text;
    MovedRowText moved; // the row that moved, where it is now
    // Its number given to it anew (the moved row's number was given to it): a row of a year that
    // entered at this joining, or, when the year the row moved to did not enter either, any kept row.
    bool takesNewNumber = false;
};

// A row brought back into the year it went to, whose file did not hold its move: put back from before
// it, or copied from another copy of the data folder.
struct BroughtBackRow {
    wxString path;
    wxString table;
    long long number = 0; // the number it holds now
    MovedRowText text;
    MovedRowText beside; // the row another move under the same number moved there; no label when none
};

struct MovedRowsOutcome {
    std::vector<KeptRow> kept;
    std::vector<BroughtBackRow> broughtBack;
    std::vector<wxString> leftOut; // years whose rows that moved could not be taken out: not to be read
    wxString message;              // why, naming the first such file; empty when none
    int removed = 0;
    std::vector<wxString> unchecked; // years of a pair whose files could not be read now: checked again later
};

// What the joining does before it reads the rows of the years: for each pair of years of `years` of
// which one entered or was never checked (`changed`), each record of a move between them is decided by which
// of the two files hold it (the header's comment), then, for an entering year, without record, the creation's
// copies the next year holds equal in every column are taken out. Each year is read first, and written,
// in one transaction, only when the reading found a row to take out or bring back (read again under
// the write lock) or a record to write there: a year with none is not written. An entering year whose
// records or rows, or a later year's records, cannot be read now is left out, as is a year whose rows
// could not be taken out or brought back; a year written only for its records that cannot be written
// now is checked again later (`unchecked`). A year `leftOut` already is read, never written.
// `startMonth` and `endMonth` are the book's fiscal months (0 when none is stored: no creation ran, so
// no copy is taken out without record).
MovedRowsOutcome TakeOutMovedRows(const std::vector<MovedRowsYear>& years, int startMonth, int endMonth);

// The moves of earlier versions, recorded without identity nor where the row went, that the general
// base holds and the receiving year's file lacks, for each pair of years of which one entered or was
// never checked: a row neither year holds on the columns a move keeps (one row standing for one
// record) is brought back into the receiving year, into the table it left, under a new number from
// the counter, and named, when that file is from before the move: it holds a record of the pair the
// general base wrote before this one, or, holding none, it entered at this joining. Each pair's rows,
// their records and the counter are one commit. A pair that cannot be written now is checked again
// at a later joining (`unchecked`).
MovedRowsOutcome BringBackRowsOnlyTheBookRecorded(wxSQLite3Database& generalDb,
                                                  const std::vector<MovedRowsYear>& years);

// The same for the moves an earlier version recorded only in the general base `generalDb` (its
// Creation's carries), whose copy a backup put back may have left in a year of the book: for each such
// record of a pair of years of which one entered or was never checked, that neither year's file holds, and
// whose receiving year still holds the row as it moved, the record is written into that year, so that it
// travels with the row from now on, and a row of the year it left holding exactly the recorded values
// leaves it, in one transaction over both files. A receiving year that holds the row no more leaves a
// copy in the year it left as the only one: it is kept, and named as a possible double.
MovedRowsOutcome TakeOutCopiesOnlyTheBookRecorded(wxSQLite3Database& generalDb,
                                                  const std::vector<MovedRowsYear>& years);

// What the user is told of a year left out because the rows that moved out of it to a later year
// could not be taken out (a write failed), and because whether any did could not be checked (a read
// failed: the year's or a later year's file), `cause` saying why.
wxString MovedRowsLeftOutMessage(const wxString& yearPath, const wxString& cause);
wxString MovedRowsNotCheckedMessage(const wxString& yearPath, const wxString& cause);

// What the user is told of the rows kept as possible doubles and of the rows brought back, dates in the
// user's order (Dates.h) and amounts with the user's separator; empty when there is none.
wxString PossibleDoublesMessage(const std::vector<KeptRow>& kept, int dateOrder, bool comma);
wxString BroughtBackMessage(const std::vector<BroughtBackRow>& rows, int dateOrder, bool comma);
