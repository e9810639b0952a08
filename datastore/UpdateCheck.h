// The new-version check without windows: where the update server and its files are, how the
// version file reads and which version is newer.
#pragma once

#include <string>
#include <wx/string.h>

// Outside values of the check. The maintainer sets them in the file "update.ini" in the
// program's resource folder (keys "Server" and "Site"); the public key that signs installers is
// the file "update-key.pub" there. Tests fill the struct themselves.
struct UpdateSettings {
    wxString serverAddress;
    wxString siteAddress;
    wxString publicKeyPath;
};

extern const char* const kDefaultUpdateServer;
extern const char* const kDefaultSiteAddress;
extern const char* const kUpdateSettingsFileName; // "update.ini"
extern const char* const kUpdateKeyFileName;      // "update-key.pub"

// Reads update.ini from the folder when it is there; missing values keep their defaults.
UpdateSettings LoadUpdateSettings(const wxString& resourceFolder);
// False while the server is still the unconfigured default, which nobody answers.
bool IsUpdateServerConfigured(const UpdateSettings& settings);

// A version as digits alone: "2.2088" gives "22088". Surrounding blanks (a "\r" before the line
// feed) are dropped; any text that is not digits and points gives "", which no check takes.
wxString VersionDigits(const wxString& version);
// True when the latest version is a larger number than the running one ("3000" is not newer
// than "2.2088"). A version that VersionDigits rejects is never newer.
bool IsNewerVersion(const wxString& runningVersion, const wxString& latestVersion);
// "22090" shown as "2.2090": a point after the first digit.
wxString ShownVersion(const wxString& versionDigits);

// Server paths: "Quendrix/QuendrixLatestVersion" and "Quendrix/Quendrix22090.zip".
wxString VersionFilePath(const wxString& productWord);
wxString ArchivePath(const wxString& productWord, const wxString& versionDigits, const wxString& extension);
// The server address and a path joined by one "/".
wxString ServerUrl(const wxString& serverAddress, const wxString& path);

// The version file's bytes as text: UTF-8 when they are valid UTF-8, otherwise one character
// per byte in the Windows Western encoding, with "?" for a byte that has no character.
wxString DecodeVersionFileBytes(const std::string& bytes);

// The French word that opens the file's French part; the English part ends there.
extern const char* const kFrenchWhatWord;

struct VersionFileContent {
    // The text after the first "=" up to the line feed, as digits (VersionDigits); "" when invalid.
    wxString latestVersion;
    // The description of the new version in the user's language.
    wxString whatsNew;
};
// translatedWhat is the user's translation of "What": where it differs from "What", the
// description runs from it to the end; for "What", from "What" up to the French part.
VersionFileContent ParseVersionFile(const wxString& text, const wxString& translatedWhat);

// Fills the offer's template: "a*pp" by the product word, "c*urrent" by the running version,
// "n*ew" by the version shown, "WhatIsNew" by the description.
wxString BuildOfferText(const wxString& offerTemplate, const wxString& productWord,
                        const wxString& runningVersion, const wxString& shownVersion,
                        const wxString& whatsNew);
