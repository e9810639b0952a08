// Creating the next fiscal year's database from the open one (New year/Creation, and the opening of
// the data when the current year's file is missing but last year's exists).
//
// The new file has the old one's tables and keeps the accounts, reference lists, prototypes,
// groups, budget and settings, has no posted transaction, keeps the pending transactions of the
// next fiscal year and the share operations from 1 January of its first calendar year on (share
// operations are split by calendar year), and starts its checking accounts at an opening balance of
// The old file loses exactly the pending rows and share operations the new one received, in the
// same transaction, so none is lost or held twice.
//
// Only what the new year keeps is written, so its size follows its content, not the old year's.
// It is built complete, the rows that move included, under a private name ("<new path>.creating")
// without journal, synced once and renamed into place; the old file then gives up the rows the new
// one holds, in one transaction over both files. A creation killed before the rename leaves only
// the private file, one killed after it leaves the moving rows in both files: the next opening
// (FinishInterruptedNextYearCreation) removes the first and ends the second.
#pragma once

#include <functional>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

struct NextYearCreationInput {
    wxString oldPath;   // the open year's file; used only when no connection is given
    wxString newPath;   // the next year's file, which must not exist
    // The general base, where the rows carried under their numbers are recorded with the carry
    // (CarriedRows.h); empty only where no book is kept (benchmarks).
    wxString generalPath;
    wxString oldLabel;  // "2024" or "2023-2024"
    wxString newLabel;  // "2025" or "2024-2025"
    int startMonth = 1; // the fiscal year's months
    int endMonth = 12;
    // Called after the steps "built" (the private file is complete) and "renamed" (it is the next
    // year's file); tests stop the program there as a kill would.
    std::function<void(const char* step)> afterStep;
};

struct NextYearCreationResult {
    enum class Outcome {
        Created,
        AlreadyExists, // the new file was there already: nothing was copied, changed or shown
        Failed,        // the copy is removed and the old file is as it was
    };
    Outcome outcome = Outcome::Failed;
    wxString error; // why it failed, in SQLite's words for a database error
    int pendingPorted = 0;         // pending rows that moved into the new file
    int shareOperationsPorted = 0; // share operations that moved into the new file
};

// Shown, untranslated, when the creation failed.
extern const char* const kNextYearCreationFailedMessage; // "Create base for year plus 1 failed"

// `oldDb` is the connection open on the old file; it must hold no transaction. The other file is
// attached to it for the time of the creation.
NextYearCreationResult CreateNextYearDatabase(wxSQLite3Database& oldDb, const NextYearCreationInput& input);
// The same on a connection of its own opened on `input.oldPath` (never created) and closed at the end.
NextYearCreationResult CreateNextYearDatabase(const NextYearCreationInput& input);

// What the opening does before anything else reads the yearly files of `dataFolder`: a private
// file of a creation that did not reach its rename is removed, and when the newest year among
// `bookFiles` (the book's files as the opening lists them, taken under the book's months) is
// the next year of the one before it and holds rows that a creation moves (pending rows from the
// next fiscal year's first day, share operations from 1 January of its first year, and those rows
// without a date) which the year before still holds unchanged (a creation stopped after its
// rename), the older year gives up those rows (every column equal: CopiedRowsSql), each recorded
// as moved; with none to give up nothing is written. Rows before the cuts are never taken, so a
// yearly file copied under the next year's name loses nothing. The fiscal months come from
// `generalDb`; with none stored nothing is done. A failure leaves the files as they were, and the
// next opening tries again; when the older year may hold such rows (they could not be taken out, or
// the files could not be read now) it is left out, to be read neither by the opening nor by the joining
// of the book's years, and the outcome says so. Rows that could not be taken out are recorded as moved
// where that can be written (the newer year and the general base), the older year then joining again
// as a year that entered the book, so that none the newer year posts meanwhile comes back.
struct InterruptedCreationOutcome {
    wxString leftOut; // the older year's file, not to be read now; empty when none
    wxString message; // what the user is told of it, naming the file and the cause
};
InterruptedCreationOutcome FinishInterruptedNextYearCreation(const wxString& dataFolder,
                                                             const wxArrayString& bookFiles,
                                                             wxSQLite3Database& generalDb);
// The same, as the opening runs it before any year is read: an older year left out is added to the
// years not read (`failedYearFiles`), as a year whose upgrade failed.
InterruptedCreationOutcome FinishInterruptedCreationBeforeTheYears(const wxString& dataFolder,
                                                                   const wxArrayString& bookFiles,
                                                                   wxArrayString& failedYearFiles,
                                                                   wxSQLite3Database& generalDb);

// The report of a creation, translated, with the labels and the new file's name in place.
wxString NextYearCreationReport(const wxString& oldLabel, const wxString& newLabel, const wxString& newFileName);
