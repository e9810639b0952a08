// The yearly files of a data folder make one book: a transaction number belongs to one row of one
// file, and the general database's counter stands above every number of every file. A year that
// enters the folder from elsewhere (put back from a backup, copied from another data folder, a year
// of an earlier version once upgraded) joins the book when the data is opened or a year is chosen:
// its rows keep their numbers when no other row of the book holds them, and get new ones above the
// counter otherwise; what links rows inside the file (transfer sides, composite groups, share
// operations and their cash rows, pending and posted rows) is found by their values and their order,
// which the new numbers keep. The file then holds the mark of the book that numbered it, so that a
// later opening reads no more than each year's highest number.
#pragma once

#include "common/WorkProgress.h"
#include "datastore/CarriedRows.h"

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

struct BookYearsInput {
    wxArrayString databaseFiles; // the data folder's "*.db" files as the opening lists them
    wxString dataFolderName;     // the general database's name, which begins every year's
    wxArrayString leftOut;       // years whose upgrade failed: what they hold is not known, they are not read
    WorkProgress progress;       // told which year is read or renumbered, and how far
};

struct BookYearsResult {
    wxArrayString joined;     // years that were not the book's: they are now
    wxArrayString returned;   // years of the book whose file the program did not leave so: checked again
    wxArrayString renumbered; // among them, those whose rows took new numbers
    wxArrayString notJoined;  // years kept from joining now (another program's lock): tried at the next opening or switch
    long long counter = 0;    // the counter afterwards, at least every readable year's highest number
    wxString message;         // what the user is told; empty when all went well
    wxArrayString
        leftOut; // years whose rows that moved to a later year could not be taken out: not to be read
    std::vector<KeptRow>
        keptRows;             // rows kept under the number of a row that moved, their values changed since
    wxString possibleDoubles; // what the user is told of them; empty when there is none
    std::vector<BroughtBackRow>
        broughtBackRows;  // rows brought back into a year put back from before they moved into it
    wxString broughtBack; // what the user is told of them; empty when there is none
    bool sharesRecounted =
        false; // a year joined or returned: the shares held and their averages were counted again
};

// The one place where years join the book, called by the opening of the data (after the general
// database and the years were upgraded and the open year made) and by each switch of years (after
// the chosen year was upgraded). Reads every year of the folder (IsBookYearFile) but those left
// out; a year new to the book is renumbered only when one of its numbers is held by another row of
// the book, then marked. The counter is raised to the highest number of every year. A year that
// cannot be read or renumbered now is named in the result's message, and nothing is left half done
// (each file is renumbered in one transaction, its numbers reserved before). When the counter itself
// cannot be read or raised, wxSQLite3Exception is thrown: numbers would be given twice.
// A year that carries this book's mark but differs from the state the program last left it in (the
// general database records it for each year: a backup put back, a year of another copy of the folder)
// entered the book again: it is checked against the other years. First, each pair of years of which
// one entered (or that this version never checked) settles the rows that moved between them
// (CarriedRows.h, by which of the two files hold the record of each move): a copy left in the year a
// row left goes, a row lost by the year it went to comes back and is named in `broughtBack`, and, for
// an entering year without record, the creation's copy the next year holds equal in every column
// goes; one transaction per year written. A row under a recorded number with other values is kept
// under a new number and named in `possibleDoubles`, as is a copy a record of an earlier version in the
// general base alone no longer vouches for; a year that keeps or takes back a row is read as one that
// returned. A year whose rows cannot be settled now (a lock, a read-only file, a full disk) is left out
// (`leftOut`) and named in the message, as is an entering year while the records of a later year cannot
// be read (another program's lock, a year left out), the year left out named first; no year is written
// for this step unless a row is to be taken out or brought back, or a record written. Of the numbers an
// entering year then shares with another, the entering year's row takes a new one (of two entering
// years, the later year's), whatever the rows' account and third party. With no state recorded (a book
// of an earlier version) every year is checked once. Each year the book holds afterwards is recorded
// as the program leaves it.
// When a year joined or returned, the shares held and their average costs are counted again over the years
// read (RecountHoldingsAndAverages), since its share operations were in none of the figures the recordings
// keep; a count that fails is told in the message and leaves the figures as they were.
BookYearsResult JoinYearsToBook(wxSQLite3Database& generalDb, const BookYearsInput& input);

// Records, for each of the book's years that the last commit of this run left as it is now, that state
// as the one the program left it in; the closing calls it, so that the next opening trusts the years
// the program wrote. Errors are not reported: those years are only checked again.
void RememberYearsAsLeft(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                         const wxString& dataFolderName);

// From now on, the first commit of this run that writes a year of the book whose general database is
// at `generalPath` drops the year's record as the program left it (before that commit, or with it when
// the general database is of the same connection): a year written since and put back after a crash must
// not match it. The opening calls it before any year is written; JoinYearsToBook does too.
void WatchBookYears(const wxString& generalPath, const wxString& dataFolderName);

// Drops the record of the year at `yearPath` as the program left it, from the general database attached
// to `db` under `generalSchema`, in the connection's open transaction: until it joins again, the book
// checks the year as one that entered it (its rows that moved are taken out then). Errors throw.
void ForgetYearAsLeft(wxSQLite3Database& db, const wxString& generalSchema, const wxString& yearPath);

// Raises the counter of Ordinals to `used` when it is lower (a missing row is made), in a
// transaction of its own; a counter that is not lower is only read, so that another program holding
// the general base's write lock keeps nothing from opening. Gives the counter's value afterwards.
// Errors throw wxSQLite3Exception.
long long RaiseOrdinalCounter(wxSQLite3Database& generalDb, long long used);

// The identity of the book kept in the general database, made on first use. Errors throw.
wxString BookIdentity(wxSQLite3Database& generalDb);
