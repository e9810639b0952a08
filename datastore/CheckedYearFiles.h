// Every yearly file is read at each start-up: checked for the final format (its whole schema and its
// share operations) and, to keep transaction numbers unique across the book, asked for its bounds.
// What such a read found is remembered with what tells the file's state (its identity on the disk,
// size, times of change and the change counters SQLite keeps in its header), in a small list in the
// user's cache folder: while that state is the same, the answer holds without opening the file.
// Anything that writes, replaces or restores the file changes that state and drops what was
// remembered of it, and a file with a journal beside it is always read. The list is a cache: lost or
// unreadable, the files are read again.
#pragma once

#include <wx/string.h>

// What was remembered under `fact` of the file at `path` in the state it is in now; empty when
// nothing was, or the file changed since.
wxString RecallYearFileFact(const wxString& path, const wxString& fact);
// Remembers `value` (no tab, no line break) under `fact` for the file at `path` in its state now,
// beside the other facts of that state.
void RememberYearFileFact(const wxString& path, const wxString& fact, const wxString& value);

// True when the file at `path`, in the state it is in now, was found in the final format before.
bool WasFoundInFinalFormat(const wxString& path);
// Remembers that the file at `path`, in the state it is in now, is in the final format.
void RememberFoundInFinalFormat(const wxString& path);

// The list's file: "$XDG_CACHE_HOME/quendrix/year-files", or "~/.cache/quendrix/year-files".
wxString YearFilesMemoPath();
