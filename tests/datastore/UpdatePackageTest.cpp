/*
 * Checks the way of a downloaded update from its private folder to the running installer: the
 * archive's signature is verified, its first entry extracted, and the result started and waited
 * for. The early tests take these steps one by one, and the InstallUpdateTest cases run them
 * together through InstallDownloadedUpdate. The order matters: an archive that fails verification
 * must leave nothing extracted and nothing run. Keys, signatures and archives are made afresh by
 * each test, and files go to a temporary folder.
 */
#include "datastore/UpdatePackage.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// Keeps the nine permission bits only. A failed stat gives -1, which equals no mode, so a missing
// file fails the comparison instead of passing for mode 0.
int ModeOf(const wxString& path) {
    struct stat st {};
    return ::stat(path.utf8_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

} // namespace

TEST(UpdatePackage, SignatureChecks) {
    TempDataFolder folder;
    TestSigningKey key;
    TestSigningKey stranger;
    const wxString hexKey = folder.Path("hex.pub");
    const wxString pemKey = folder.Path("pem.pub");
    const wxString badKey = folder.Path("bad.pub");
    key.WritePublicKeyHex(hexKey);
    key.WritePublicKeyPem(pemKey);
    WriteBytes(badKey, "not a key\n");
    const std::string archive = MakeZip({{"setup.sh", "echo hi"}});
    const std::string raw = key.Sign(archive);
    // The text form of the same signature, with a line end, must be accepted just like the raw
    // bytes.
    const std::string hex = ToHex(raw) + "\n";
    const std::string foreign = stranger.Sign(archive);
    std::string flipped = raw;
    // Flipping one bit keeps the length, so a check of the length alone would not notice it.
    flipped[10] ^= 1;
    const std::string garbage = "definitely not a signature";
    std::string tampered = archive;
    tampered.back() ^= 1;

    // Message and signature are pointers so that a null signature can stand for one that was never
    // obtained, which has a result of its own, apart from garbage bytes. An empty key path is
    // reported like a key file that does not exist.
    struct Case {
        const char* what;
        const std::string* message;
        const std::string* signature;
        wxString keyPath;
        SignatureCheck expected;
    } cases[] = {
        {"raw signature, hex key", &archive, &raw, hexKey, SignatureCheck::Verified},
        {"hex signature, PEM key", &archive, &hex, pemKey, SignatureCheck::Verified},
        {"no key file", &archive, &raw, folder.Path("missing.pub"), SignatureCheck::NoKeyFile},
        {"no key path", &archive, &raw, wxString(), SignatureCheck::NoKeyFile},
        {"bad key file", &archive, &raw, badKey, SignatureCheck::BadKeyFile},
        {"no signature", &archive, nullptr, hexKey, SignatureCheck::NoSignature},
        {"another key's signature", &archive, &foreign, hexKey, SignatureCheck::BadSignature},
        {"altered signature", &archive, &flipped, hexKey, SignatureCheck::BadSignature},
        {"garbage signature", &archive, &garbage, hexKey, SignatureCheck::BadSignature},
        {"altered archive", &tampered, &raw, hexKey, SignatureCheck::BadSignature},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyDetachedSignature(*c.message, c.signature, c.keyPath), c.expected) << c.what;
}

TEST(UpdatePackage, EntryNamesThatLeaveTheFolderAreRefused) {
    // Both kinds of slash and the drive colon are refused whatever the platform, and so are
    // control characters such as the tab. Only the exact names "." and ".." are special: "..evil"
    // is an ordinary file name.
    for (const char* bad : {"../evil", "..", ".", "", "sub/setup.exe", "..\\evil", "C:evil", "/abs", "a\tb"})
        EXPECT_FALSE(IsSafeEntryName(bad)) << bad;
    for (const char* good : {"setup.exe", "Quendrix-2.2090 setup.exe", "..evil", "-x"})
        EXPECT_TRUE(IsSafeEntryName(good)) << good;
}

TEST(UpdatePackage, ExtractsTheFirstEntryOnlyUnderItsOwnName) {
    TempDataFolder folder;
    wxString target = folder.Path("Quendrix/Update");
    ASSERT_TRUE(wxFileName::Mkdir(target, 0700, wxPATH_MKDIR_FULL));
    wxString installer, error;

    ASSERT_TRUE(
        ExtractFirstEntry(MakeZip({{"setup.sh", "first"}, {"other", "second"}}), target, installer, error));
    EXPECT_EQ(installer, target + "/setup.sh");
    EXPECT_EQ(ReadBytes(installer), "first");
    // The installer gets started later, so its owner needs the execute bit; nobody else gets any
    // access.
    EXPECT_EQ(ModeOf(installer), 0700);
    EXPECT_FALSE(wxFileExists(target + "/other"));
    // A second extraction replaces the earlier installer.
    ASSERT_TRUE(ExtractFirstEntry(MakeZip({{"setup.sh", "newer"}}), target, installer, error));
    EXPECT_EQ(ReadBytes(installer), "newer");

    for (const char* name : {"../evil", "sub/evil", "..\\evil"}) {
        EXPECT_FALSE(ExtractFirstEntry(MakeZip({{name, "payload"}}), target, installer, error)) << name;
        // The variable still holds the path of the earlier success when the loop begins. It has to
        // be emptied on failure, or a caller could start the old installer.
        EXPECT_TRUE(installer.empty());
        EXPECT_NE(error.Find(name), wxNOT_FOUND) << error;
    }
    EXPECT_FALSE(wxFileExists(folder.Path("Quendrix/evil")));
    EXPECT_FALSE(wxDirExists(target + "/sub"));

    EXPECT_FALSE(ExtractFirstEntry("not a zip at all", target, installer, error));
    EXPECT_FALSE(ExtractFirstEntry(MakeZip({}), target, installer, error));
    // Counted after all the failures: the installer of the last success is still there, and no
    // refused or unreadable archive has added a file.
    wxArrayString left;
    wxDir::GetAllFiles(target, &left);
    EXPECT_EQ(left.size(), 1u) << "only setup.sh, no partial file";
}

TEST(UpdatePackage, DownloadFolderIsPrivate) {
    TempDataFolder folder;
    wxString data = folder.Path("Quendrix");
    // The folder exists beforehand with wider permissions, so preparing it must tighten a folder
    // already there and not just create a new one.
    ASSERT_TRUE(wxFileName::Mkdir(data + "/Update", 0755, wxPATH_MKDIR_FULL));
    UpdateDownloadLocation location = UpdateDownloadLocationFor(data + "/", "Quendrix");
    EXPECT_EQ(location.folder, data + "/Update");
    EXPECT_EQ(location.archivePath, data + "/Update/QuendrixUpdate.zip");
    ASSERT_TRUE(PrepareUpdateFolder(location));
    EXPECT_EQ(ModeOf(location.folder), 0700);
    // An older archive is in place, so the commit has to replace it, and the partial file must be
    // gone afterwards.
    WriteBytes(location.archivePath, "old");
    WriteBytes(location.partialPath, "new");
    ASSERT_TRUE(CommitDownloadedArchive(location));
    EXPECT_EQ(ReadBytes(location.archivePath), "new");
    EXPECT_FALSE(wxFileExists(location.partialPath));
}

// Lays out a download folder and a program folder holding the public key, both under one temporary
// root. The record file lies outside the download folder and is handed to the installer script;
// whether it exists afterwards tells if the script ran.
class InstallUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = folder_.Path("Quendrix/Update");
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
        keyPath = folder_.Path("program/update-key.pub");
        wxFileName::Mkdir(folder_.Path("program"), 0700);
        key.WritePublicKeyHex(keyPath);
        archivePath = folder + "/QuendrixUpdate.zip";
        record = folder_.Path("record.txt");
    }
    // Returns the very bytes written to disk, so that a test signs exactly what the install will
    // read.
    std::string WriteArchive(const wxString& entryName) {
        std::string bytes = MakeZip({{entryName, InstallerScript(record)}});
        WriteBytes(archivePath, bytes);
        return bytes;
    }
    TempDataFolder folder_;
    TestSigningKey key;
    wxString folder, keyPath, archivePath, record;
};

TEST_F(InstallUpdateTest, VerifiedInstallerRunsSilentlyAndIsWaitedFor) {
    std::string signature = key.Sign(WriteArchive("setup.sh"));
    UpdateInstallResult result = InstallDownloadedUpdate(archivePath, &signature, keyPath);
    ASSERT_EQ(result.outcome, UpdateInstallResult::Outcome::Installed) << result.detail;
    EXPECT_EQ(result.installerPath, folder + "/setup.sh");
    // Written by the script after a pause: present on return only because the call waited.
    EXPECT_EQ(ReadLines(record),
              (std::vector<std::string>{std::string(result.installerPath.utf8_str()), "/SILENT"}));
}

TEST_F(InstallUpdateTest, UncheckedDownloadRunsNothingAndSaysWhereItIs) {
    std::string bytes = WriteArchive("setup.sh");
    // A well-formed signature of the right bytes, made by a key that is not the installed one.
    std::string foreign = TestSigningKey().Sign(bytes);
    std::string good = key.Sign(bytes);
    struct Case {
        const char* what;
        const std::string* signature;
        // This member has the name of the fixture's field. In the list below, keyPath still means
        // the fixture's path; inside the loop, c.keyPath is the one of the case.
        wxString keyPath;
        const char* reason;
    } cases[] = {
        {"bad signature", &foreign, keyPath, "does not match"},
        {"missing signature", nullptr, keyPath, "could not be fetched"},
        {"no key file", &good, folder_.Path("program/none.pub"), "No update key file"},
    };
    for (const Case& c : cases) {
        UpdateInstallResult result = InstallDownloadedUpdate(archivePath, c.signature, c.keyPath);
        EXPECT_EQ(result.outcome, UpdateInstallResult::Outcome::NotVerified) << c.what;
        EXPECT_NE(result.message.Find(c.reason), wxNOT_FOUND) << result.message;
        // The user is told where the archive lies, which is why it must also stay on disk.
        EXPECT_NE(result.message.Find(archivePath), wxNOT_FOUND) << result.message;
        // The cases share one archive and one folder, so an installer extracted by any of them
        // would show here.
        EXPECT_FALSE(wxFileExists(folder + "/setup.sh")) << c.what;
        EXPECT_TRUE(wxFileExists(archivePath)) << c.what;
    }
    EXPECT_FALSE(wxFileExists(record));
}

TEST_F(InstallUpdateTest, SignedArchiveWithAnEscapingEntryIsRefused) {
    // The signature is valid, so the refusal comes from extraction: a good signature does not
    // excuse a bad entry name. Had the name been followed, the file would have landed in Quendrix,
    // one level above the download folder.
    std::string signature = key.Sign(WriteArchive("../evil"));
    UpdateInstallResult result = InstallDownloadedUpdate(archivePath, &signature, keyPath);
    EXPECT_EQ(result.outcome, UpdateInstallResult::Outcome::ExtractionFailed);
    // The message is a fixed text; the offending name goes into the detail.
    EXPECT_EQ(result.message, kExtractionFailedMessage);
    EXPECT_NE(result.detail.Find("../evil"), wxNOT_FOUND);
    EXPECT_FALSE(wxFileExists(folder_.Path("Quendrix/evil")));
    EXPECT_FALSE(wxFileExists(record));
}
