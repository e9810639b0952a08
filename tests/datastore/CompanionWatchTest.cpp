/*
 * Exercises the watch on a companion program: recognising it among the running processes, noting
 * the modification time of the newest yearly file while it runs, and finding its folder at a drive
 * root. A fake process list and file times set by hand give each tick a known outcome. The watch
 * keeps the last time it noted between ticks, so the ticks of one test build on each other and
 * their order matters.
 */
#include "datastore/CompanionWatch.h"
#include "datastore/GeneralDatabase.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <wx/filename.h>

namespace {

class FakeProcessList : public platform::ProcessList {
public:
    // The entries are handed out even when the read is reported as failed, so a caller that
    // ignored the result would still find the companion in them.
    bool Read(std::vector<platform::ProcessEntry>& out) override {
        ++reads;
        out = entries;
        return readable;
    }
    void Add(long pid, const wxString& name, const wxString& executable = wxString()) {
        entries.push_back({pid, name, executable});
    }
    std::vector<platform::ProcessEntry> entries;
    bool readable = true;
    int reads = 0;
};

// Whole seconds, the same for access and modification. A failed ASSERT here leaves only this
// helper, and the calling test goes on.
void SetModificationTime(const wxString& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.utf8_str(), times), 0);
}

} // namespace

TEST(CompanionWatch, OnlyTheExactNamesMatch) {
    // Either the name or the executable is enough: "bash" run from "Kestrune" matches. Another
    // case, a missing letter or an extra one does not.
    struct Case {
        const char* name;
        const char* executable;
        bool companion;
    } cases[] = {
        {"Kestrune.exe", "wine64-preloader", true},
        {"Kestrune", "Kestrune", true},
        {"bash", "Kestrune", true},
        {"kestrune.exe", "", false},
        {"KESTRUNE.EXE", "", false},
        {"Kestrune.exe2", "", false},
        {"Kestrune.ex", "kestrune", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        FakeProcessList list;
        list.Add(1, "systemd", "systemd");
        list.Add(42, c.name, c.executable);
        EXPECT_EQ(IsCompanionRunning(list), c.companion) << c.name << " / " << c.executable;
    }
    FakeProcessList unreadable;
    unreadable.Add(42, "Kestrune.exe");
    unreadable.readable = false;
    EXPECT_FALSE(IsCompanionRunning(unreadable));
}

TEST(CompanionWatch, NotesTheNewestYearlyFileOnceTheCompanionRuns) {
    TempDataFolder folder;
    wxString data = folder.Drive('D') + "/Quendrix";
    // Makes the data folder too, along with a directory whose name ends like a database's.
    ASSERT_TRUE(wxFileName::Mkdir(data + "/sub.db", 0700, wxPATH_MKDIR_FULL));
    // A copy and another program's file sort after the book's newest year: neither is the book's.
    for (const char* name : {"Quendrix.db", "Quendrix2023.db", "Quendrix2024.db", "Quendrix2025.txt",
                             "Quendrix2025 - Copie.db", "Zeta.db"})
        WriteBytes(data + "/" + name, "x");
    // The file without a year gets the later time, 1900000000 against 1700000000, yet 2024 is
    // expected below: the newest file is not chosen by its modification time.
    SetModificationTime(data + "/Quendrix.db", 1900000000);
    SetModificationTime(data + "/Quendrix2024.db", 1700000000);
    const wxString newest = NewestDatabaseFile(ListBookFiles(data, "Quendrix", 1));
    EXPECT_EQ(newest, data + "/Quendrix2024.db");
    EXPECT_EQ(NewestDatabaseFile(ListBookFiles(folder.Path("none"), "Quendrix", 1)), "");

    FakeProcessList processes;
    processes.Add(7, "bash", "bash");
    CompanionWatchState watch;
    CompanionTick tick = watch.Tick(processes, newest);
    EXPECT_FALSE(tick.companionSeen);
    // Nothing is noted while the companion is absent, so its first sighting has no earlier time to
    // compare with.
    EXPECT_EQ(watch.LastModification(), 0);
    EXPECT_EQ(processes.reads, 1);

    processes.Add(99, "Kestrune.exe", "wine-preloader");
    tick = watch.Tick(processes, newest);
    EXPECT_TRUE(tick.companionSeen);
    EXPECT_FALSE(tick.newestFileChanged) << "the first look only notes the time";
    EXPECT_EQ(watch.LastModification(), 1700000000);

    tick = watch.Tick(processes, newest);
    EXPECT_TRUE(tick.companionSeen);
    EXPECT_FALSE(tick.newestFileChanged);
    EXPECT_EQ(watch.LastModification(), 1700000000);

    // 600 seconds past the noted 1700000000: the next tick reports the change and notes the new
    // time.
    SetModificationTime(newest, 1700000600);
    tick = watch.Tick(processes, newest);
    EXPECT_TRUE(tick.newestFileChanged);
    EXPECT_EQ(watch.LastModification(), 1700000600);

    // A file whose status cannot be read leaves the time as it was.
    tick = watch.Tick(processes, data + "/Quendrix2099.db");
    EXPECT_TRUE(tick.companionSeen);
    EXPECT_FALSE(tick.newestFileChanged);
    EXPECT_EQ(watch.LastModification(), 1700000600);
}

TEST(CompanionWatch, CompanionFolderAtADriveRoot) {
    TempDataFolder folder;
    EXPECT_EQ(CompanionFolder('D'), folder.Drive('D') + "/Kestrune");
    EXPECT_FALSE(CompanionFolderExists('D'));
    ASSERT_TRUE(wxFileName::Mkdir(folder.Drive('D') + "/Kestrune"));
    EXPECT_TRUE(CompanionFolderExists('D'));
    EXPECT_FALSE(CompanionFolderExists('Q'));
    // This test sets up no drive Q, and the answer is an empty path, unlike D, whose path is given
    // even before the folder exists.
    EXPECT_EQ(CompanionFolder('Q'), "");
}
