/*
 * Reads the update settings, parses the server's version file and compares versions, with no
 * network access of its own. DecodeVersionFileBytes gives the text that ParseVersionFile takes;
 * the digits found there can go to IsNewerVersion, then through ShownVersion into BuildOfferText,
 * or into ArchivePath and ServerUrl. Versions are handled as digit strings, and an empty string
 * stands for an invalid one. Apart from LoadUpdateSettings, which reads a file, the functions work
 * on their arguments and constants alone.
 */
#include "datastore/UpdateCheck.h"

#include "platform/Drives.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/strconv.h>

// No update server is known yet: the reserved ".example" name never resolves, so an unconfigured
// program asks nobody and the check ends silently.
const char* const kDefaultUpdateServer = "https://update.quendrix.example";
const char* const kDefaultSiteAddress = "www.quendrix.example";
const char* const kUpdateSettingsFileName = "update.ini";
const char* const kUpdateKeyFileName = "update-key.pub";
const char* const kFrenchWhatWord = "Quoi";

UpdateSettings LoadUpdateSettings(const wxString& resourceFolder) {
    UpdateSettings settings;
    settings.serverAddress = kDefaultUpdateServer;
    settings.siteAddress = kDefaultSiteAddress;
    settings.publicKeyPath = platform::JoinPath(resourceFolder, kUpdateKeyFileName);
    wxString file = platform::JoinPath(resourceFolder, kUpdateSettingsFileName);
    if (wxFileExists(file)) {
        wxFileConfig config(wxString(), wxString(), file, wxString(), wxCONFIG_USE_LOCAL_FILE);
        // Keeps a sequence such as "$NAME" in an address literal instead of replacing it with an
        // environment value.
        config.SetExpandEnvVars(false);
        wxString value;
        // Trim changes value in place, so the address stored has no surrounding blanks; a blank
        // entry leaves the default.
        if (config.Read("Server", &value) && !value.Trim().Trim(false).empty())
            settings.serverAddress = value;
        if (config.Read("Site", &value) && !value.Trim().Trim(false).empty()) settings.siteAddress = value;
    }
    return settings;
}

bool IsUpdateServerConfigured(const UpdateSettings& settings) {
    return !settings.serverAddress.empty() && settings.serverAddress != kDefaultUpdateServer;
}

wxString VersionDigits(const wxString& version) {
    wxString text = version;
    text.Trim().Trim(false);
    wxString digits;
    for (wxUniChar c : text) {
        if (c == '.') continue;
        if (c < '0' || c > '9') return wxString();
        digits += c;
    }
    return digits;
}

namespace {

wxString WithoutLeadingZeros(const wxString& digits) {
    size_t first = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty string, while "0042"
    // becomes "42".
    while (first + 1 < digits.length() && digits[first] == '0')
        ++first;
    return digits.Mid(first);
}

} // namespace

bool IsNewerVersion(const wxString& runningVersion, const wxString& latestVersion) {
    wxString running = VersionDigits(runningVersion);
    wxString latest = VersionDigits(latestVersion);
    if (running.empty() || latest.empty()) return false;
    // Compared as numbers of any length: the longer number is larger, equal lengths compare digit by digit.
    running = WithoutLeadingZeros(running);
    latest = WithoutLeadingZeros(latest);
    // Without the length test "3000" would beat "22088", because its first digit is larger. Length
    // tells size only once the leading zeros are gone.
    if (latest.length() != running.length()) return latest.length() > running.length();
    return latest.compare(running) > 0;
}

wxString ShownVersion(const wxString& versionDigits) {
    if (versionDigits.empty()) return wxString();
    return wxString::Format("%s.%s", versionDigits.Left(1), versionDigits.Mid(1));
}

wxString VersionFilePath(const wxString& productWord) {
    return wxString::Format("%s/%sLatestVersion", productWord, productWord);
}

wxString ArchivePath(const wxString& productWord, const wxString& versionDigits, const wxString& extension) {
    return wxString::Format("%s/%s%s%s", productWord, productWord, versionDigits, extension);
}

wxString ServerUrl(const wxString& serverAddress, const wxString& path) {
    wxString base = serverAddress;
    // Slashes at the join collapse to one: "host//" and "/a/b" give "host/a/b"; those inside the
    // path stay.
    while (base.EndsWith("/"))
        base.RemoveLast();
    wxString rest = path;
    while (rest.StartsWith("/"))
        rest.Remove(0, 1);
    return base + "/" + rest;
}

wxString DecodeVersionFileBytes(const std::string& bytes) {
    if (bytes.empty()) return wxString();
    wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 returns an empty string for invalid input; empty input has already returned, so
    // empty here means not UTF-8.
    if (!utf8.empty()) return utf8;
    wxCSConv western(wxFONTENCODING_CP1252);
    wxString text;
    for (unsigned char byte : bytes) {
        if (byte < 128) {
            text += wxUniChar(byte);
            continue;
        }
        // The converter takes a null-terminated string, so each byte gets its own; a lone 0xE9
        // becomes "é".
        char one[2] = {static_cast<char>(byte), '\0'};
        wxWCharBuffer wide = western.cMB2WC(one);
        text += (wide.length() == 1) ? wxUniChar(wide[0]) : wxUniChar('?');
    }
    return text;
}

VersionFileContent ParseVersionFile(const wxString& text, const wxString& translatedWhat) {
    VersionFileContent content;
    size_t equals = text.find('=');
    if (equals != wxString::npos) {
        size_t lineEnd = text.find('\n', equals + 1);
        // In "V=2.2090\n" the "=" is at 1 and the line feed at 8, so 8 - 1 - 1 = 6 characters are
        // taken.
        content.latestVersion = VersionDigits(
            text.substr(equals + 1, lineEnd == wxString::npos ? wxString::npos : lineEnd - equals - 1));
    }
    if (translatedWhat.empty()) return content;
    size_t start = text.find(translatedWhat);
    // When the text lacks the user's word, the version is still returned, with an empty
    // description.
    if (start == wxString::npos) return content;
    size_t end = wxString::npos;
    if (translatedWhat == "What") {
        // The English part comes first; the French part after it opens with the French word.
        end = text.find(kFrenchWhatWord, start + translatedWhat.length());
    }
    content.whatsNew = text.substr(start, end == wxString::npos ? wxString::npos : end - start);
    content.whatsNew.Trim();
    return content;
}

wxString BuildOfferText(const wxString& offerTemplate, const wxString& productWord,
                        const wxString& runningVersion, const wxString& shownVersion,
                        const wxString& whatsNew) {
    wxString text = offerTemplate;
    text.Replace("a*pp", productWord);
    text.Replace("c*urrent", runningVersion);
    text.Replace("n*ew", shownVersion);
    // The description goes in last, so placeholder-like words within it are not replaced by the
    // lines above.
    text.Replace("WhatIsNew", whatsNew);
    return text;
}
