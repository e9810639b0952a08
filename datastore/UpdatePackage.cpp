/*
 * Checks a downloaded update archive against a detached Ed25519 signature, extracts its first
 * entry and runs it. UpdateDownloadLocationFor, PrepareUpdateFolder and CommitDownloadedArchive
 * serve the download before that: they name the files, make the folder and give the partial file
 * its final name. InstallDownloadedUpdate reads the archive into memory, passes the bytes to
 * VerifyDetachedSignature and, only on Verified, to ExtractFirstEntry, whose path goes to
 * RunAndWait. A step that fails ends the installation with an outcome, a message and a detail. The
 * libsodium functions are reached through one shared Sodium object.
 */
#include "datastore/UpdatePackage.h"

#include "platform/Drives.h"
#include "platform/ProcessStart.h"
#include "platform/SharedLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

const char* const kExtractionFailedMessage = "Could not extract the installation file. Please retry later.";

UpdateDownloadLocation UpdateDownloadLocationFor(const wxString& dataFolder, const wxString& productWord) {
    UpdateDownloadLocation location;
    location.folder = platform::JoinPath(dataFolder, "Update");
    location.archivePath = platform::JoinPath(location.folder, productWord + "Update.zip");
    // The partial file lies in the archive's own folder, so the later rename needs no copy between
    // file systems.
    location.partialPath = location.archivePath + ".part";
    return location;
}

bool PrepareUpdateFolder(const UpdateDownloadLocation& location) {
    if (!platform::MakePrivateFolder(location.folder)) return false;
    // Set by chmod as well because a folder that was already there may carry a wider mode. The
    // installer is run from this folder, so only its owner should be able to write in it.
    return ::chmod(location.folder.utf8_str(), 0700) == 0;
}

bool CommitDownloadedArchive(const UpdateDownloadLocation& location) {
    // rename replaces an archive left from an earlier download in one step; when it fails, both
    // files stay as they were.
    return ::rename(location.partialPath.utf8_str(), location.archivePath.utf8_str()) == 0;
}

namespace {

bool ReadWholeFile(const wxString& path, std::string& bytes) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// libsodium's calls, from the library loaded on the first signature check, ready once initialised.
struct Sodium {
    // Members initialise in declaration order: the library must come first, the symbols next and
    // ready last, since it calls init.
    platform::SharedLibrary library{QX_SODIUM_SONAME};
    decltype(&::sodium_init) init = library.Symbol<decltype(init)>("sodium_init");
    decltype(&::sodium_hex2bin) hex2bin = library.Symbol<decltype(hex2bin)>("sodium_hex2bin");
    decltype(&::sodium_base642bin) base642bin = library.Symbol<decltype(base642bin)>("sodium_base642bin");
    decltype(&::crypto_sign_verify_detached) verify_detached =
        library.Symbol<decltype(verify_detached)>("crypto_sign_verify_detached");
    // sodium_init returns 0 the first time, 1 when already done and -1 on failure; the Ok test
    // keeps init from being called without a library.
    bool ready = library.Ok() && init() >= 0;
};

Sodium& TheSodium() {
    // Built once per process, so a failed load is remembered and not retried.
    static Sodium sodium;
    return sodium;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool HexToBytes(const std::string& hex, unsigned char* out, size_t size) {
    size_t written = 0;
    // Length is tested first: a 32-byte key needs exactly 64 digits, a 64-byte signature 128. With
    // no ignore list and no end pointer, hex2bin fails on a character that is not hexadecimal; out
    // may then be partly filled.
    return hex.size() == size * 2 &&
           TheSodium().hex2bin(out, size, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
           written == size;
}

// The DER header of an Ed25519 SubjectPublicKeyInfo, which the 32 key bytes follow.
const unsigned char kEd25519SpkiPrefix[] = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03,
                                            0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};

bool ParsePublicKey(const std::string& fileText, unsigned char key[crypto_sign_PUBLICKEYBYTES]) {
    std::string text = Trimmed(fileText);
    if (HexToBytes(text, key, crypto_sign_PUBLICKEYBYTES)) return true;
    const std::string begin = "-----BEGIN PUBLIC KEY-----";
    const std::string end = "-----END PUBLIC KEY-----";
    size_t b = text.find(begin);
    size_t e = text.find(end);
    if (b == std::string::npos || e == std::string::npos || e < b) return false;
    std::string base64 = text.substr(b + begin.size(), e - b - begin.size());
    unsigned char der[64];
    size_t derLength = 0;
    // Blanks are skipped because PEM breaks its base64 into lines. A key needs 12 + 32 = 44 bytes;
    // data that does not fit the 64 makes the call fail.
    if (TheSodium().base642bin(der, sizeof der, base64.data(), base64.size(), " \t\r\n", &derLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    // The length comes first, so memcmp reads only bytes that were decoded. The header names the
    // algorithm, so a key of another type is refused.
    if (derLength != sizeof kEd25519SpkiPrefix + crypto_sign_PUBLICKEYBYTES ||
        std::memcmp(der, kEd25519SpkiPrefix, sizeof kEd25519SpkiPrefix) != 0)
        return false;
    std::memcpy(key, der + sizeof kEd25519SpkiPrefix, crypto_sign_PUBLICKEYBYTES);
    return true;
}

bool ParseSignature(const std::string& raw, unsigned char signature[crypto_sign_BYTES]) {
    // Raw bytes are taken untrimmed, as a signature may begin or end with a byte equal to a blank;
    // trimming is for the hex form, such as 128 digits and a line feed.
    if (raw.size() == crypto_sign_BYTES) {
        std::memcpy(signature, raw.data(), crypto_sign_BYTES);
        return true;
    }
    return HexToBytes(Trimmed(raw), signature, crypto_sign_BYTES);
}

} // namespace

SignatureCheck VerifyDetachedSignature(const std::string& message, const std::string* signature,
                                       const wxString& publicKeyPath) {
    // A library that cannot be loaded checks nothing: the package is refused as with a bad key.
    if (!TheSodium().ready) return SignatureCheck::BadKeyFile;
    std::string keyText;
    if (publicKeyPath.empty() || !wxFileExists(publicKeyPath) || !ReadWholeFile(publicKeyPath, keyText))
        return SignatureCheck::NoKeyFile;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!ParsePublicKey(keyText, key)) return SignatureCheck::BadKeyFile;
    // A null signature means the caller has none. It is tested after the key, so a key problem is
    // reported first.
    if (!signature) return SignatureCheck::NoSignature;
    unsigned char sig[crypto_sign_BYTES];
    if (!ParseSignature(*signature, sig)) return SignatureCheck::BadSignature;
    if (TheSodium().verify_detached(sig, reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key) != 0)
        return SignatureCheck::BadSignature;
    return SignatureCheck::Verified;
}

bool IsSafeEntryName(const wxString& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (wxUniChar c : name) {
        // The name is joined to a folder, so it must stay a single path component: "../setup" is
        // refused for its "/", while "..setup" passes.
        if (c == '/' || c == '\\' || c == ':' || c.GetValue() < 32 || c.GetValue() == 127) return false;
    }
    return true;
}

bool ExtractFirstEntry(const std::string& archiveBytes, const wxString& folder, wxString& installerPath,
                       wxString& error) {
    installerPath.clear();
    // The stream reads archiveBytes in place without copying, so the string must outlive it.
    wxMemoryInputStream memory(archiveBytes.data(), archiveBytes.size());
    wxZipInputStream zip(memory);
    std::unique_ptr<wxZipEntry> entry(zip.IsOk() ? zip.GetNextEntry() : nullptr);
    if (!entry) {
        error = "the archive has no entry";
        return false;
    }
    // The internal name is the entry's name as stored, with "/" separators.
    wxString name = entry->GetInternalName();
    if (entry->IsDir() || !IsSafeEntryName(name)) {
        error = "refused entry name \"" + name + "\"";
        return false;
    }
    wxString target = platform::JoinPath(folder, name);
    wxString partial = target + ".part";
    // O_NOFOLLOW makes open fail when the name is a symbolic link; O_TRUNC empties a leftover
    // partial file. Execute permission is needed to run the result, and the fchmod below asks for
    // it whatever the umask or the leftover's mode.
    int fd = ::open(partial.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) {
        error = "cannot create " + partial + ": " + wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0700);
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    while (ok) {
        zip.Read(buffer.data(), buffer.size());
        size_t got = zip.LastRead();
        // write may take fewer bytes than asked: of 65536, a first call taking 40000 leaves 25536
        // for the next. An interrupted call is repeated.
        for (size_t done = 0; done < got && ok;) {
            ssize_t n = ::write(fd, buffer.data() + done, got - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ok = false;
            else
                done += static_cast<size_t>(n);
        }
        if (zip.Eof()) break;
        // Anything but the end of the entry (a bad CRC, a cut archive) means the entry is unreadable.
        if (!zip.IsOk()) ok = false;
    }
    // close can report a write error that came late, so it counts before the rename.
    if (::close(fd) != 0) ok = false;
    // The final name is given only after the whole entry was read and written; otherwise the
    // partial file is removed.
    if (!ok || ::rename(partial.utf8_str(), target.utf8_str()) != 0) {
        ::unlink(partial.utf8_str());
        error = "the entry \"" + name + "\" could not be read or written";
        return false;
    }
    installerPath = target;
    return true;
}

namespace {

wxString SignatureReason(SignatureCheck check, const wxString& keyPath) {
    switch (check) {
    case SignatureCheck::NoKeyFile:
        return wxString::Format(_("No update key file was found (%s), so the download could not be checked."),
                                keyPath);
    case SignatureCheck::BadKeyFile:
        return wxString::Format(
            _("The update key file %s is not valid, so the download could not be checked."), keyPath);
    case SignatureCheck::NoSignature:
        return _("The signature of the download could not be fetched.");
    case SignatureCheck::BadSignature:
        return _("The signature of the download does not match it.");
    case SignatureCheck::Verified:
        break;
    }
    return wxString();
}

} // namespace

UpdateInstallResult InstallDownloadedUpdate(const wxString& archivePath, const std::string* signature,
                                            const wxString& publicKeyPath) {
    UpdateInstallResult result;
    std::string bytes;
    if (!ReadWholeFile(archivePath, bytes)) {
        result.outcome = UpdateInstallResult::Outcome::ExtractionFailed;
        result.message = kExtractionFailedMessage;
        result.detail = "cannot read " + archivePath;
        return result;
    }
    // The bytes checked are the bytes extracted: the file is read once.
    SignatureCheck check = VerifyDetachedSignature(bytes, signature, publicKeyPath);
    if (check != SignatureCheck::Verified) {
        result.outcome = UpdateInstallResult::Outcome::NotVerified;
        result.message =
            SignatureReason(check, publicKeyPath) + "\n\n" +
            wxString::Format(_("Nothing was installed. The download was saved in:\n%s"), archivePath);
        result.detail = result.message;
        return result;
    }
    wxString folder = wxFileName(archivePath).GetPath();
    wxString error;
    // The path is cleared at the start of the call and set at its end, so installerPath stays
    // empty on failure.
    if (!ExtractFirstEntry(bytes, folder, result.installerPath, error)) {
        result.outcome = UpdateInstallResult::Outcome::ExtractionFailed;
        result.message = kExtractionFailedMessage;
        result.detail = error;
        return result;
    }
    wxArrayString arguments;
    arguments.Add("/SILENT");
    // The installer's exit status is not examined; only a start that failed is.
    if (platform::RunAndWait(result.installerPath, arguments) == -1) {
        result.outcome = UpdateInstallResult::Outcome::InstallerNotStarted;
        result.message = wxString::Format(_("The installer %s could not be started."), result.installerPath);
        result.detail = result.message;
        return result;
    }
    result.outcome = UpdateInstallResult::Outcome::Installed;
    return result;
}
