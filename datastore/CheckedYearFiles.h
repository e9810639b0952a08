// Every yearly file is checked for the final format at each start-up, which means opening it and
// reading its whole schema and its share operations. A file found final is remembered with what
// tells its state (its identity on the disk, size, times of change and the change counters SQLite
// keeps in its header), in a small list in the user's cache folder: while that state is the same,
// the file is final without being opened. Anything that writes, replaces or restores the file
// changes that state, and a file with a journal beside it is always checked. The list is a cache:
// lost or unreadable, the files are checked again.
#pragma once

#include <wx/string.h>

// True when the file at `path`, in the state it is in now, was found in the final format before.
bool WasFoundInFinalFormat(const wxString& path);
// Remembers that the file at `path`, in the state it is in now, is in the final format.
void RememberFoundInFinalFormat(const wxString& path);

// The list's file: "$XDG_CACHE_HOME/quendrix/final-years", or "~/.cache/quendrix/final-years".
wxString FinalYearFilesMemoPath();
