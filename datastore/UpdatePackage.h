// What happens to a downloaded installer archive: where it is kept, the check of its signature,
// the extraction of its installer and the installer's run. Nothing downloaded runs unless its
// Ed25519 signature verifies against the maintainer's public key.
#pragma once

#include <string>
#include <wx/string.h>

// The download's private folder (mode 0700) inside the data folder, and its fixed file names.
struct UpdateDownloadLocation {
    wxString folder;      // <data folder>/Update
    wxString archivePath; // <folder>/<product>Update.zip
    wxString partialPath; // the archive while it downloads
};
UpdateDownloadLocation UpdateDownloadLocationFor(const wxString& dataFolder, const wxString& productWord);
// Creates the folder, or narrows an existing one to the user alone. False when that fails.
bool PrepareUpdateFolder(const UpdateDownloadLocation& location);
// Puts the completed download in place of any earlier archive. False when it cannot be moved.
bool CommitDownloadedArchive(const UpdateDownloadLocation& location);

enum class SignatureCheck { Verified, NoKeyFile, BadKeyFile, NoSignature, BadSignature };

// The public key file holds the 32-byte Ed25519 key as 64 hex digits, or as a PEM
// "PUBLIC KEY" block (what "openssl pkey -pubout" writes). The signature is 64 bytes, raw or as
// 128 hex digits. signature == nullptr means none could be fetched.
SignatureCheck VerifyDetachedSignature(const std::string& message, const std::string* signature,
                                       const wxString& publicKeyPath);

// A name that can be created as it stands inside one folder: no separators, no "..", not
// absolute, no control characters.
bool IsSafeEntryName(const wxString& name);

// Writes the archive's first entry into the folder under its own name (mode 0700, so that it can
// run), replacing an earlier file. False, with the reason, when the archive cannot be read, has no
// entry, or the entry's name is refused.
bool ExtractFirstEntry(const std::string& archiveBytes, const wxString& folder, wxString& installerPath,
                       wxString& error);

struct UpdateInstallResult {
    enum class Outcome { Installed, NotVerified, ExtractionFailed, InstallerNotStarted };
    Outcome outcome = Outcome::ExtractionFailed;
    // For the user, in their language; empty for Installed. An extraction failure's text is the
    // program's untranslated "Could not extract the installation file. Please retry later.".
    wxString message;
    // Why, for the log.
    wxString detail;
    wxString installerPath;
};

// The program's untranslated message for a failed extraction.
extern const char* const kExtractionFailedMessage;

// Checks the downloaded archive's signature, extracts its installer beside it, runs it with
// "/SILENT" and waits for it to end. Without a key file or with a bad or missing signature,
// nothing is extracted or run, and the message says where the download was saved.
UpdateInstallResult InstallDownloadedUpdate(const wxString& archivePath, const std::string* signature,
                                            const wxString& publicKeyPath);
