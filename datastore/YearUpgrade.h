// Bringing a yearly database of any earlier format to the definitions of YearSchema.h.
//
// The chain is a fixed list of numbered steps. Each schema step is guarded by a probe of the
// file, so a step already done is skipped; the data repairs run at every pass and change only
// the rows that still match them. Every step runs in a transaction of its own: a failure undoes
// the step in progress, keeps the steps committed before it, and the next pass resumes.
#pragma once

#include "common/FilesAsLeft.h"
#include "common/WorkProgress.h"

#include <functional>
#include <optional>
#include <wx/string.h>

class wxSQLite3Database;

struct YearUpgradeSettings {
    wxString programVersion;  // the running version
    wxString recordedVersion; // the version recorded in the general database, "" when none
    wxString dataFolderName;  // the translated product word: the general database's base name
    wxString newestYearFile;  // the last entry of the sorted database file list
    wxString principalCurrency;
    // Called after each committed step with its number; tests throw from it to stop the chain
    // where a crash could.
    std::function<void(int step)> afterStep;
    // Told before each step, so that a year of many rows is seen to move.
    WorkProgress progress;
};

struct YearUpgradeResult {
    enum class Outcome {
        UpToDate, // nothing to do: the connection was not touched
        Created,  // the file was missing: created and brought to the final format
        Upgraded, // the chain ran over the file
        Failed,   // the chain stopped; the connection is closed
    };
    Outcome outcome = Outcome::Failed;
    // What the frame shows after a failure, untranslated: the last progress marker, a blank and
    // the file's path.
    wxString failureMessage;
    int failedStep = 0; // the step that failed, for the log
    wxString error;     // the database's message
    bool locked = false; // another program held the file's lock past the wait
    bool madeBlank = false; // the file was there but held no table: it was made a blank year
    bool diskFull = false; // the file's disk had no room left
    bool Ok() const { return outcome != Outcome::Failed; }
};

// The version of the rules of the final format: what the check below asks of a year and what the
// upgrade's steps do. The user's list of checked years keeps it, and a year found final under other
// rules is checked again. Raise it whenever the check or a step changes (not at every release): a
// year a previous version found final may lack what this one asks for.
constexpr int kYearFormatRules = 2;

// True when the file at `path` is a yearly database in the final format: every final table, column
// and index, and share operations in their final form (whole costs, names in capitals, today's
// operation names), which a year put back may lack under the final columns. A file that is missing,
// empty, not a database or unreadable is not: its upgrade creates it or names what stands in the way.
bool IsYearFileInFinalFormat(const wxString& path);
// The same check, telling apart a file that another program keeps from being read (its exclusive
// lock): its format is not known, and no upgrade can be tried on it now.
// The file is read on `probe` when given (closed again after), so that the caller may watch a long
// read; otherwise on a connection of the check's own.
enum class YearFileFormat { Final, NotFinal, InUse };
YearFileFormat CheckYearFileFormat(const wxString& path, wxSQLite3Database* probe = nullptr);

// The same check in its steps, for an opening that reads several years at once. The cache of checked
// years is read when the check is made and written by Record, both on the opening's thread; the
// read between may be made elsewhere (ReadYearFileFormatAside).
class YearFormatCheck {
public:
    explicit YearFormatCheck(const ResolvedFile& file);
    // The format known without reading the file: a missing file is not final, a file the cache knows
    // final in its state now is.
    std::optional<YearFileFormat> Known() const;
    // As CheckYearFileFormat: the file read on `probe` (or a connection of its own) unless its format
    // is known, and what was found recorded.
    YearFileFormat Check(wxSQLite3Database* probe) const;
    // What a read of the file found, recorded as Check records it: a file found final is remembered
    // (when it did not change during the read) and taken as the program's own. Returns `found`.
    YearFileFormat Record(YearFileFormat found) const;

private:
    ResolvedFile m_file;
    bool m_exists = false;
    wxString m_asLeft;   // FileStateAsLeft before the read
    wxString m_stateNow; // YearFileStateNow before the read
    bool m_knownFinal = false;
};

// The words of the check that depend on the language (the group categories under the names earlier
// versions stored), translated where translations are looked up, for a read made on another thread.
struct YearFormatWords {
    wxString groupedDebits;
    wxString groupedCredits;
    wxString opComp;
};
YearFormatWords YearFormatWordsNow();

// The read of a year's format alone, on any thread: on a connection of its own, with `words`, and
// touching nothing the process shares (no window, no log, no translation, no cache of checked
// years). The file's read lock is taken first through SQLite itself, so that another program's lock
// (once the busy timeout is over) and a file that is no database are told without an exception;
// the lock is then held to the end of the check. Empty when a journal beside the file is to be
// rolled back first: that recovery writes, which is for YearFormatCheck::Check on the opening's thread.
std::optional<YearFileFormat> ReadYearFileFormatAside(const wxString& path, const YearFormatWords& words);

// Creates or upgrades the yearly file at `path` on the given connection, which is left open on
// the file after success (except for UpToDate, which leaves it as it was) and closed after a
// failure. `progress` is the frame's progress text: each marker ("Executed 1" ... "Executed 320")
// overwrites it, and it is never cleared, so it keeps the last marker of the program run.
//
// When the file is missing the caller must already have created the general database; after a
// Created outcome it records the running version as the frame's recorded version.
YearUpgradeResult UpgradeYearDatabase(wxSQLite3Database& db, const wxString& path,
                                      const YearUpgradeSettings& settings, wxString& progress);
