/*
 * Checks the start-up helpers by what they return for given paths, files and environment
 * variables: the state of a translation catalog and its prompts, the folders of the program and
 * its data, the choice of a help book and the user's locale. Tests that need files create them in
 * a TempDataFolder of their own, while the prompt and folder tests only compare strings. One test
 * reads the catalog in the build tree, so the build must have produced it first. The locale test
 * changes the environment of the whole process and puts it back at its end.
 */
#include "datastore/Startup.h"

#include "CatalogSize.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

void WriteFile(const wxString& path, size_t size) {
    wxFFile f(path, "wb");
    f.Write(std::string(size, 'x').data(), size);
}

TEST(CatalogCheck, SizeAgainstTheExpectedOne) {
    TempDataFolder folder;
    const wxString path = folder.Path("fr_FR.mo");
    // This must come before the file is written: an absent file has to be told apart from one of
    // the wrong size.
    EXPECT_EQ(CheckCatalogFile(path, 1000), CatalogFileState::Missing);
    WriteFile(path, 1000);
    EXPECT_EQ(CheckCatalogFile(path, 1000), CatalogFileState::ExpectedSize);
    // One byte of difference is enough, so the comparison is exact.
    EXPECT_EQ(CheckCatalogFile(path, 1001), CatalogFileState::WrongSize);
}

TEST(CatalogCheck, TheBuildRecordsTheSizeOfTheCatalogItProduced) {
    const wxString mo = wxString(QX_BUILD_DIR) + "/fr/fr_FR.mo";
    ASSERT_TRUE(wxFileName::FileExists(mo));
    EXPECT_EQ(CheckCatalogFile(mo, kBuiltCatalogSize), CatalogFileState::ExpectedSize);
}

TEST(CatalogCheck, PromptsAreTheFrenchTextsAsTheyStand) {
    // The first two prompts add a blank line before this tail, which brings its own line feed; the
    // second catalog's prompt joins it directly.
    const wxString tail = "\nL'application tentera de recharger une nouvelle version depuis le site www.quendrix.example"
                          "\n\nRecharger ?";
    EXPECT_EQ(CatalogPromptText(CatalogFileState::Missing, "de_DE"),
              "Le fichier de traduction 'de_DE.mo' est inaccessible.\n\n" + tail);
    EXPECT_EQ(CatalogPromptText(CatalogFileState::WrongSize, "fr_FR"),
              "Le fichier de traduction 'fr_FR.mo' est inutilisable.\n\n" + tail);
    EXPECT_EQ(CatalogPromptText(CatalogFileState::ExpectedSize, "fr_FR"), "");
    EXPECT_EQ(SecondCatalogPromptText(), "Le fichier de traduction 'fr/fr_FR.mo' est inaccessible." + tail);
}

TEST(Startup, HintsJoinTheSixTexts) {
    const wxString hints = FirstStartHintsText();
    EXPECT_TRUE(hints.StartsWith("Quendrix in a nutshell.\n\nThis application comes with a standard set"));
    EXPECT_TRUE(hints.EndsWith("can be defined.\n\nFull help is avialble under 'Help' menu."));
}

TEST(Startup, Folders) {
    EXPECT_EQ(ProgramFolderOf("/opt/quendrix/quendrix"), "/opt/quendrix/");
    EXPECT_EQ(HelpFolderOf("/opt/quendrix/", "fr"), "/opt/quendrix/fr/");
    // An empty program folder gives a relative path, not one starting at the root.
    EXPECT_EQ(HelpFolderOf("", "fr"), "fr/");
    EXPECT_EQ(DataFolderOnDriveRoot("/media/usb", "Quendrix"), "/media/usb/Quendrix/");
    EXPECT_EQ(DataFolderOnDriveRoot("/media/usb/", "Quendrix"), "/media/usb/Quendrix/");
    EXPECT_EQ(DataFolderOnDriveRoot("/", "Quendrix"), "/Quendrix/");
}

TEST(Startup, HelpBookOfTheLocaleThenAnyBookOfTheLanguage) {
    TempDataFolder folder;
    const wxString help = folder.Path("en") + "/";
    EXPECT_EQ(FindHelpBook(help, "en_US"), "");
    wxFileName::Mkdir(help, 0700, wxPATH_MKDIR_FULL);
    WriteFile(help + "en_US.zip", 10);
    EXPECT_EQ(FindHelpBook(help, "en_US"), help + "en_US.zip");
    // No British book exists yet, so another book of the same language serves; once en_GB.zip is
    // written it wins.
    EXPECT_EQ(FindHelpBook(help, "en_GB"), help + "en_US.zip");
    WriteFile(help + "en_GB.zip", 10);
    EXPECT_EQ(FindHelpBook(help, "en_GB"), help + "en_GB.zip");
}

TEST(Startup, UserLocaleFromTheEnvironment) {
    struct Case {
        const char *lcAll, *lang, *expected;
    };
    const char* oldAll = std::getenv("LC_ALL");
    const char* oldLang = std::getenv("LANG");
    const char* oldMessages = std::getenv("LC_MESSAGES");
    // The values are copied before the first setenv, which may invalidate what getenv returned.
    // The old pointers are later only tested for null, to tell a variable that was unset from an
    // empty one.
    std::string savedAll = oldAll ? oldAll : "", savedLang = oldLang ? oldLang : "",
                savedMessages = oldMessages ? oldMessages : "";
    // In the POSIX order LC_MESSAGES ranks between LC_ALL and LANG, so a value from the machine
    // could upset the cases with an empty LC_ALL.
    unsetenv("LC_MESSAGES");
    // An empty LC_ALL gives way to LANG, but "C" does not: it yields no locale although LANG names
    // French. Encoding and modifier are cut, so "de_DE.UTF-8@euro" becomes "de_DE".
    for (Case c : {Case{"fr_FR.UTF-8", "en_US", "fr_FR"}, Case{"", "de_DE.UTF-8@euro", "de_DE"},
                   Case{"C", "fr_FR", ""}, Case{"", "", ""}}) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        // EXPECT and not ASSERT, since a failed case must still reach the restoring below.
        EXPECT_EQ(UserLocaleFromEnvironment(), c.expected) << c.lcAll << " / " << c.lang;
    }
    auto restore = [](const char* name, const char* had, const std::string& value) {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    };
    restore("LC_ALL", oldAll, savedAll);
    restore("LANG", oldLang, savedLang);
    restore("LC_MESSAGES", oldMessages, savedMessages);
}

} // namespace
