// Drive letters "C".."Z" mapped to root folders. By default "C" is the user's home folder and the
// following letters are the volumes mounted under /media/<user> and /mnt, in name order.
// QUENDRIX_DRIVES ("C=/tmp/a;D=/tmp/b") replaces the whole map, for tests and portable use.
#pragma once

#include <map>
#include <wx/string.h>

namespace platform {

// The 24 letters offered to the user.
extern const char* const kDriveLetters; // "CDEFGHIJKLMNOPQRSTUVWXYZ"

// Letter -> root folder (without trailing "/"), read afresh at each call.
std::map<char, wxString> DriveMap();
// Root folder of a drive, or an empty text when the letter is not mapped.
wxString DriveRoot(char letter);
// The letter whose root holds the path, or 0.
char DriveOfPath(const wxString& path);
// Joins two path pieces with exactly one "/".
wxString JoinPath(const wxString& base, const wxString& name);
// The folder path with a trailing "/".
wxString WithTrailingSlash(const wxString& folder);
// Creates a folder (and its parents) private to the user (mode 0700). True when it exists after.
bool MakePrivateFolder(const wxString& path);

} // namespace platform
