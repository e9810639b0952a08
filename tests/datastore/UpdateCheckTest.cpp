/*
 * Checks the steps that decide whether an update is offered and what the user reads about it. The
 * bytes of a version file are decoded to text, the text is split into a version and a description,
 * the version is compared with the running one, and the offer is built from a template. The server
 * paths and the settings that name the server are checked beside them. Nothing here goes over the
 * network: the inputs are literals, or a settings file written into a temporary folder.
 */
#include "datastore/UpdateCheck.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"

#include <gtest/gtest.h>

TEST(UpdateCheck, VersionsCompareAsNumbers) {
    // Dots are dropped and the digits compared by value, so "2.2088" counts as 22088: 3000 is
    // older although it starts with a greater digit, and 0022090 equals 22090. Outer blanks and a
    // carriage return are ignored, while a letter, a sign or an empty text on either side means
    // not newer. The last number has twenty digits, more than 64 bits can hold, and must still
    // compare as newer.
    struct Case {
        const char* running;
        const char* latest;
        bool newer;
    } cases[] = {
        {"2.2088", "22090", true},    {"2.2088", "22088", false},  {"2.2088", "3000", false},
        {"2.2088", "100000", true},   {"2.2088", "22090\r", true}, {"2.2088", " 22090 ", true},
        {"2.2088", "2.2090", true},   {"2.2088", "0022090", true}, {"2.2088", "22087", false},
        {"2.2088", "22a90", false},   {"2.2088", "", false},       {"2.2088", "-22090", false},
        {"2.2088", "2.2090b", false}, {"", "22090", false},        {"2.2088", "99999999999999999999", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.running, c.latest), c.newer) << c.running << " vs " << c.latest;
    EXPECT_EQ(VersionDigits("2.2088"), "22088");
    EXPECT_EQ(VersionDigits("22090\r"), "22090");
    // A blank between digits is not trimmed: it spoils the whole text.
    EXPECT_EQ(VersionDigits("22 090"), "");
}

TEST(UpdateCheck, ServerPathsAndShownVersion) {
    EXPECT_EQ(VersionFilePath("Quendrix"), "Quendrix/QuendrixLatestVersion");
    EXPECT_EQ(ArchivePath("Quendrix", "22090", ".zip"), "Quendrix/Quendrix22090.zip");
    EXPECT_EQ(ServerUrl("https://u.example/", "Quendrix/QuendrixLatestVersion"),
              "https://u.example/Quendrix/QuendrixLatestVersion");
    // Exactly one slash joins the two parts, whichever of them brings it.
    EXPECT_EQ(ServerUrl("http://127.0.0.1:8000", "/a"), "http://127.0.0.1:8000/a");
    EXPECT_EQ(ShownVersion("22090"), "2.2090");
    EXPECT_EQ(ShownVersion(""), "");
}

TEST(UpdateCheck, VersionFileReadsTheVersionAndTheDescriptionOfEachLanguage) {
    const wxString file =
        wxString::FromUTF8("LatestVersion=22090\nWhat is new: faster reports.\n\nQuoi de neuf : "
                           "rapports plus rapides, \xc3\xa9t\xc3\xa9.\n");
    // The word passed in marks where the description starts. The English one must stop before the
    // French text, with no line feed left at its end.
    VersionFileContent english = ParseVersionFile(file, "What");
    EXPECT_EQ(english.latestVersion, "22090");
    EXPECT_EQ(english.whatsNew, "What is new: faster reports.");
    VersionFileContent french = ParseVersionFile(file, "Quoi");
    EXPECT_EQ(french.whatsNew,
              wxString::FromUTF8("Quoi de neuf : rapports plus rapides, \xc3\xa9t\xc3\xa9."));

    // Without the French word the description is empty, as it is without "What" in English.
    EXPECT_EQ(ParseVersionFile("V=22090\nWhat is new\n", "Quoi").whatsNew, "");
    EXPECT_EQ(ParseVersionFile("V=22090\nnothing\n", "What").whatsNew, "");
    EXPECT_EQ(ParseVersionFile("V=22090\nWhat only English\n", "What").whatsNew, "What only English");
    // Windows line ends, a missing "=", a line without a line feed.
    EXPECT_EQ(ParseVersionFile("V=22090\r\nWhat\r\n", "What").latestVersion, "22090");
    EXPECT_EQ(ParseVersionFile("no equals sign\n", "What").latestVersion, "");
    EXPECT_EQ(ParseVersionFile("V=22091", "What").latestVersion, "22091");
    // A value that is no version, such as markup from a web page, counts as none.
    EXPECT_EQ(ParseVersionFile("V=<html>\n", "What").latestVersion, "");
}

TEST(UpdateCheck, VersionFileBytesAreUtf8OrWesternWindows) {
    EXPECT_EQ(DecodeVersionFileBytes("caf\xc3\xa9"), wxString::FromUTF8("caf\xc3\xa9"));
    // A lone \xe9 is not valid UTF-8, so the bytes are read as Windows-1252, where \x80 is the
    // euro sign.
    EXPECT_EQ(DecodeVersionFileBytes("caf\xe9 \x80"), wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac"));
    // Windows-1252 gives \x81 no printable character; a question mark replaces it and the rest of
    // the text survives.
    EXPECT_EQ(DecodeVersionFileBytes("a\x81z\xe9"), wxString::FromUTF8("a?z\xc3\xa9"));
    EXPECT_EQ(DecodeVersionFileBytes(""), "");
}

TEST(UpdateCheck, OfferText) {
    // The description holds "n*ew" and "a*pp" itself. They must come out unchanged, so the text
    // put in for WhatIsNew may not go through the replacement of the other placeholders.
    EXPECT_EQ(
        BuildOfferText("You are using version c*urrent of a*pp. Version n*ew is available\n\nWhatIsNew",
                       "Quendrix", "2.2088", "2.2090", "What is new: n*ew a*pp"),
        "You are using version 2.2088 of Quendrix. Version 2.2090 is available\n\nWhat is new: n*ew a*pp");
}

TEST(UpdateCheck, SettingsComeFromTheFileBesideTheProgram) {
    TempDataFolder folder;
    // Without update.ini the defaults apply, and the key is looked for in the same folder.
    UpdateSettings defaults = LoadUpdateSettings(folder.Root());
    EXPECT_EQ(defaults.serverAddress, kDefaultUpdateServer);
    EXPECT_EQ(defaults.siteAddress, kDefaultSiteAddress);
    EXPECT_EQ(defaults.publicKeyPath, folder.Path("update-key.pub"));

    // A value made of blanks counts as not set, so Site keeps its default while Server is taken
    // from the file.
    WriteBytes(folder.Path("update.ini"), "Server=http://127.0.0.1:8123/updates\nSite=  \n");
    UpdateSettings set = LoadUpdateSettings(folder.Root());
    EXPECT_EQ(set.serverAddress, "http://127.0.0.1:8123/updates");
    EXPECT_EQ(set.siteAddress, kDefaultSiteAddress);
}
