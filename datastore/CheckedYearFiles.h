// Every yearly file is read at each start-up: checked for the final format (its whole schema and its
// share operations) and, to keep transaction numbers unique across the book, asked for its bounds.
// What such a read found is remembered with what tells the file's state (its identity on the disk,
// size, times of change and the change counters SQLite keeps in its header), in a small list in the
// user's cache folder: while that state is the same, the answer holds without opening the file.
// Anything that writes, replaces or restores the file changes that state and drops what was
// remembered of it, and a file with a journal beside it is always read. The state is taken before the
// read and the answer kept only when the file is still in it afterwards: another program's write
// during the read would otherwise leave an answer of the older file under the newer state. The list
// is a cache: lost, unreadable or unwritable (no cache folder can be made), the files are read again,
// and nobody is told.
#pragma once

#include "common/FilesAsLeft.h"

#include <functional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// What was remembered under `fact` of the file at `path` in the state it is in now; empty when
// nothing was, or the file changed since.
wxString RecallYearFileFact(const wxString& path, const wxString& fact);
// What was remembered under `fact` of the file in the state it is in now or, when nothing was, what
// `find` gives by reading the file; that answer is remembered (when not empty) only when the file is
// still in the state it was in before `find` began. Errors of `find` reach the caller.
wxString RecallOrFindYearFileFact(const wxString& path, const wxString& fact, const std::function<wxString()>& find);
// The same for a file resolved once, `stateNow` being its state as the caller took it just before
// (YearFileStateNow, the same as FileStatesNow's withIdentity): what was remembered of that state, or
// what `find` gives.
wxString RecallOrFindYearFileFact(const ResolvedFile& file, const wxString& stateNow, const wxString& fact,
                                  const std::function<wxString()>& find);
// The state of the file at `path` now, to be taken before the read whose answer is remembered; empty
// when it cannot be told (no file, a journal beside it).
wxString YearFileStateNow(const wxString& path);
// Remembers `value` (no tab, no line break) under `fact` for the file at `path`, found by a read that
// began in `stateBeforeRead`, beside the other facts of that state; nothing is kept when the file is
// no longer in that state.
void RememberYearFileFact(const wxString& path, const wxString& stateBeforeRead, const wxString& fact,
                          const wxString& value);

// True when the file at `path`, in the state it is in now, was found in the final format before.
bool WasFoundInFinalFormat(const wxString& path);
// The same for a file resolved once, `stateNow` being its state (YearFileStateNow) as the caller took it.
bool WasFoundInFinalFormat(const ResolvedFile& file, const wxString& stateNow);
// Remembers that the file at `path`, read from `stateBeforeRead`, is in the final format.
void RememberFoundInFinalFormat(const wxString& path, const wxString& stateBeforeRead);
void RememberFoundInFinalFormat(const ResolvedFile& file, const wxString& stateBeforeRead);

// At the closing: each of `files` found final by this process and changed since by its own commits only
// (which write nothing but the final format) is remembered final in the state they left it in, so
// that the next start does not read it again.
void RememberYearsKeptFinal(const wxArrayString& files);

// The list is of the format rules it was found under (kYearFormatRules): a list of other rules, or
// of a version that wrote none, is read as empty, and every year is checked again once.
// The years whose record as the program left them (in the general database) the program could not
// drop before writing them (another program's lock on the general database): kept in a file of their
// own beside the list, out of reach of its rules and of its size, so that the next opening checks them
// again whatever their record says. Noting returns false when the file cannot be written.
bool NoteYearUnrecorded(const wxString& path);
bool IsYearUnrecorded(const ResolvedFile& file);
// Their records were written again: the notes go.
void ForgetYearsUnrecorded(const std::vector<ResolvedFile>& files);

// The list's file: "$XDG_CACHE_HOME/quendrix/year-files", or "~/.cache/quendrix/year-files".
wxString YearFilesMemoPath();
