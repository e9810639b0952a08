/*
 * Checks, on real files in a temporary tree, how the data folder is looked up on the drives and
 * how a base is imported into the folder of the other name. An import runs in two steps:
 * PlanImportBase decides the target or a refusal, then RunImportBase carries the plan out and
 * reports the files that failed. The import tests share a fixture that rebuilds the same source
 * folder before each of them, and they compare snapshots of folder trees to see what was copied
 * and what stayed untouched.
 */
#include "datastore/DataFolder.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

// The full-path flag makes missing parents and accepts a folder that already exists. A failed
// ASSERT leaves only this helper, not the calling test, which is marked as failed but goes on.
void MakeFolder(const wxString& path) {
    ASSERT_TRUE(wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL)) << path;
}

// The parent folder has to exist already. An existing file is truncated, and the content is on
// disk on return because the file object closes at the end of the function.
void WriteText(const wxString& path, const wxString& text) {
    wxFFile f(path, "w");
    ASSERT_TRUE(f.IsOpened()) << path;
    f.Write(text);
}

// A file that cannot be opened reads as empty text, so a missing file and an empty one look alike
// here: expect some non-empty content to prove that a file exists.
wxString ReadText(const wxString& path) {
    wxFFile f(path, "r");
    wxString text;
    if (f.IsOpened()) f.ReadAll(&text);
    return text;
}

// Every file under a folder with its content, paths relative to the folder.
std::map<wxString, wxString> Tree(const wxString& folder) {
    std::map<wxString, wxString> tree;
    if (!wxDirExists(folder)) return tree;
    wxArrayString files;
    // The folders flag makes the walk go down into sub-folders, but only files are added to the
    // list. An empty folder therefore does not show in the map and needs its own wxDirExists
    // check.
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // The extra 1 skips the separator, so the folder must be passed without a trailing slash. For
    // "/r/D" (4 characters), "/r/D/Other/x" is cut at 5 and becomes "Other/x".
    for (const wxString& f : files)
        tree[f.Mid(folder.length() + 1)] = ReadText(f);
    return tree;
}

TEST(FindDataFolder, FirstDriveInLetterOrderThatHoldsTheName) {
    TempDataFolder folder("CDEZ");
    // An empty string means that no drive holds the folder. A folder that is found comes back with
    // a trailing slash.
    EXPECT_EQ(FindDataFolderOnDrives("Quendrix", "CDEFGHIJKLMNOPQRSTUVWXYZ"), "");

    MakeFolder(folder.Drive('Z') + "/Quendrix");
    EXPECT_EQ(FindDataFolderOnDrives("Quendrix", "CDEFGHIJKLMNOPQRSTUVWXYZ"),
              folder.Drive('Z') + "/Quendrix/");

    // E is made before D, and Z is already there, so D can win only by its place in the letter
    // string, not by the order of creation.
    MakeFolder(folder.Drive('E') + "/Quendrix");
    MakeFolder(folder.Drive('D') + "/Quendrix");
    EXPECT_EQ(FindDataFolderOnDrives("Quendrix", "CDEFGHIJKLMNOPQRSTUVWXYZ"),
              folder.Drive('D') + "/Quendrix/");
}

TEST(FindDataFolder, TheOtherLanguagesNameIsNotLookedFor) {
    TempDataFolder folder("CDE");
    MakeFolder(folder.Drive('D') + "/Quendrix");
    // The name has to match in full: the existing "Quendrix" is only the beginning of "QuendrixFR"
    // and does not count.
    EXPECT_EQ(FindDataFolderOnDrives("QuendrixFR", "CDEFGHIJKLMNOPQRSTUVWXYZ"), "");
    // A file of that name is no folder.
    WriteText(folder.Drive('E') + "/QuendrixFR", "x");
    EXPECT_EQ(FindDataFolderOnDrives("QuendrixFR", "CDEFGHIJKLMNOPQRSTUVWXYZ"), "");
}

// The root is the exception: without its slash nothing would be left of the path.
TEST(DataFolderText, ShownWithoutTheTrailingSlash) {
    EXPECT_EQ(FolderWithoutTrailingSlash("/media/usb/Quendrix/"), "/media/usb/Quendrix");
    EXPECT_EQ(FolderWithoutTrailingSlash("/media/usb/Quendrix"), "/media/usb/Quendrix");
    EXPECT_EQ(FolderWithoutTrailingSlash("/"), "/");
}

// The name is replaced once, and only where the file name begins with it. In
// "QuendrixFR2023-QuendrixFR.db" the first one changes and the second stays.
TEST(ImportBase, OnlyTheLeadingNameOfAFileIsRenamed) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"QuendrixFR2024.db", "Quendrix2024.db"},
        {"QuendrixFR.db", "Quendrix.db"},
        {"notes-QuendrixFR.txt", "notes-QuendrixFR.txt"},
        {"QuendrixFR2023-QuendrixFR.db", "Quendrix2023-QuendrixFR.db"},
        {"Export.csv", "Export.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenameLeadingName(c.name, "QuendrixFR", "Quendrix"), c.expected) << c.name;
}

class ImportBaseFolders : public ::testing::Test {
protected:
    void SetUp() override {
        drive = folder.Drive('D');
        source = drive + "/QuendrixFR";
        MakeFolder(source + "/ExcelDir");
        // A sub-folder whose own name begins with the old name, holding an empty folder: it shows
        // that folder names are kept and that folders without files are copied too.
        MakeFolder(source + "/QuendrixFR-old/empty");
        WriteText(source + "/QuendrixFR.db", "general");
        WriteText(source + "/QuendrixFR2023.db", "2023");
        WriteText(source + "/QuendrixFR2024.db", "2024");
        WriteText(source + "/.hidden", "hidden");
        WriteText(source + "/ExcelDir/QuendrixFR Document produit le 2024.csv", "csv");
        WriteText(source + "/QuendrixFR-old/QuendrixFR2020.db", "2020");
        // Beside the source, which the import must leave alone.
        MakeFolder(drive + "/Other");
        WriteText(drive + "/Other/QuendrixFR2024.db", "other");
        WriteText(drive + "/QuendrixFR2024.db", "stray");
    }
    // Both paths are kept without a trailing slash, as Tree and the path comparisons of the tests
    // need.
    TempDataFolder folder;
    wxString drive, source;
};

TEST_F(ImportBaseFolders, FrenchNamedFolderGoesToTheSiblingWithFileNamesRenamed) {
    const auto outside = Tree(drive);
    // The last argument is the data folder now open; an empty one means that none is open.
    const ImportBasePlan plan = PlanImportBase(source, "QuendrixFR", "Quendrix", wxString());
    ASSERT_EQ(plan.refusal, ImportRefusal::None);
    EXPECT_EQ(plan.targetName, "Quendrix");
    EXPECT_EQ(plan.targetFolder, drive + "/Quendrix");
    EXPECT_FALSE(plan.targetExists);

    const ImportBaseResult result = RunImportBase(plan);
    EXPECT_TRUE(result.Ok());
    const std::map<wxString, wxString> expected = {
        {"Quendrix.db", "general"},
        {"Quendrix2023.db", "2023"},
        {"Quendrix2024.db", "2024"},
        {".hidden", "hidden"},
        {"ExcelDir/Quendrix Document produit le 2024.csv", "csv"},
        // A sub-folder keeps its name; its files are renamed like the others.
        {"QuendrixFR-old/Quendrix2020.db", "2020"},
    };
    EXPECT_EQ(Tree(drive + "/Quendrix"), expected);
    EXPECT_TRUE(wxDirExists(drive + "/Quendrix/QuendrixFR-old/empty"));
    struct stat st {};
    ASSERT_EQ(stat((drive + "/Quendrix").utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Nothing outside the target changed: the source and its neighbours are as they were.
    auto after = Tree(drive);
    // The slash in the prefix matters: the source's entries begin with "QuendrixFR/" and must stay
    // in the comparison. The iterator is taken from erase because the erased one can no longer be
    // advanced.
    for (auto it = after.begin(); it != after.end();)
        it = it->first.StartsWith("Quendrix/") ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, outside);
}

TEST_F(ImportBaseFolders, AnyOtherNameGoesToTheTranslatedNameAndAnExistingTargetIsOverwritten) {
    const wxString backup = drive + "/Backup";
    MakeFolder(backup);
    WriteText(backup + "/Quendrix2024.db", "new");
    MakeFolder(source);
    ImportBasePlan plan = PlanImportBase(backup, "QuendrixFR", "Quendrix", wxString());
    ASSERT_EQ(plan.refusal, ImportRefusal::None);
    EXPECT_EQ(plan.targetFolder, source);
    EXPECT_TRUE(plan.targetExists);
    EXPECT_TRUE(RunImportBase(plan).Ok());
    // The imported file already has the other form of the name and keeps it, so it lands beside
    // QuendrixFR2024.db. That file is still there afterwards: the target is added to, not emptied
    // first.
    EXPECT_EQ(ReadText(source + "/Quendrix2024.db"), "new");
    EXPECT_EQ(ReadText(source + "/QuendrixFR2024.db"), "2024");
}

TEST_F(ImportBaseFolders, RefusedWhenTheSourceIsTheTargetOrTheOpenDataFolder) {
    // English user interface: both forms are the same word, the folder would be copied onto itself.
    const wxString english = drive + "/Quendrix";
    MakeFolder(english);
    EXPECT_EQ(PlanImportBase(english, "Quendrix", "Quendrix", wxString()).refusal,
              ImportRefusal::SourceIsTarget);
    EXPECT_EQ(PlanImportBase(english + "/", "Quendrix", "Quendrix", wxString()).refusal,
              ImportRefusal::SourceIsTarget);

    // French user with QuendrixFR open: importing the English folder would copy over the open files,
    // whatever way the open folder is written.
    WriteText(english + "/Quendrix2024.db", "english");
    for (const wxString& open : {source + "/", drive + "/Other/../QuendrixFR"}) {
        const ImportBasePlan plan = PlanImportBase(english, "QuendrixFR", "Quendrix", open);
        EXPECT_EQ(plan.refusal, ImportRefusal::OpenDataFolder) << open;
        EXPECT_TRUE(plan.copies.empty());
        // A refused plan has nothing to copy, so running it reports success without doing
        // anything. Ok() alone does not tell that an import took place; the plan's refusal has to
        // be looked at first.
        EXPECT_TRUE(RunImportBase(plan).Ok());
    }
    EXPECT_EQ(ReadText(source + "/QuendrixFR2024.db"), "2024");
    // The open folder is not the source either.
    EXPECT_EQ(PlanImportBase(source, "QuendrixFR", "Quendrix", source + "/").refusal,
              ImportRefusal::OpenDataFolder);
    // Through a link to the open folder.
    ASSERT_EQ(symlink(source.utf8_str(), (drive + "/link").utf8_str()), 0);
    // The link's path shares no text with the target's name, so the refusal depends on where the
    // folder really leads, not on how it is spelled.
    EXPECT_EQ(PlanImportBase(english, "QuendrixFR", "Quendrix", drive + "/link/").refusal,
              ImportRefusal::OpenDataFolder);
    // Another base open: allowed.
    EXPECT_EQ(PlanImportBase(english, "QuendrixFR", "Quendrix", drive + "/Other/").refusal,
              ImportRefusal::None);

    EXPECT_EQ(PlanImportBase(drive + "/Missing", "QuendrixFR", "Quendrix", wxString()).refusal,
              ImportRefusal::SourceMissing);
}

TEST_F(ImportBaseFolders, AFileThatCannotBeWrittenIsListedAndTheRestIsCopied) {
    const ImportBasePlan plan = PlanImportBase(source, "QuendrixFR", "Quendrix", wxString());
    // Made after the plan, so the obstacle is met only while copying.
    MakeFolder(drive + "/Quendrix");
    // A folder where a file should go cannot be overwritten by the copy.
    MakeFolder(drive + "/Quendrix/Quendrix2023.db");
    const ImportBaseResult result = RunImportBase(plan);
    ASSERT_EQ(result.failed.size(), 1u);
    // The list names the file that could not be written, under its new name in the target, not the
    // source file.
    EXPECT_EQ(result.failed[0], drive + "/Quendrix/Quendrix2023.db");
    EXPECT_EQ(ReadText(drive + "/Quendrix/Quendrix2024.db"), "2024");
}

} // namespace
