/*
 * Calls the watch timer's tick handler directly, with a fake process list and file times set by
 * hand, so nothing waits for real time. The first tick that finds the companion running notes the
 * file's modification time as a baseline. Later ticks compare with it and, on a change, pass the
 * account name given to Start to the change handler.
 */
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/GeneralDatabase.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"
#include "tests/support/gui/WxTesting.h"

#include <memory>
#include <sys/time.h>
#include <wx/filename.h>

namespace {

// Reads the flag through a pointer at each call, so the test can start the companion between two
// ticks while the timer owns this object.
class FakeProcessList : public platform::ProcessList {
public:
    explicit FakeProcessList(bool* companionRuns) : m_companionRuns(companionRuns) {}
    bool Read(std::vector<platform::ProcessEntry>& out) override {
        // The lower-case entry is there in both states; the capitalised one is added when the flag
        // is set.
        out = {{1, "init", "systemd"}, {300, "kestrune.exe", ""}};
        if (*m_companionRuns) out.push_back({301, "Kestrune.exe", "wine64-preloader"});
        return true;
    }

private:
    bool* m_companionRuns;
};

// Sets access and modification times to a whole second, so the tests can compare exact values.
void SetModificationTime(const wxString& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.utf8_str(), times), 0);
}

TEST(CompanionWatchTimer, NotesTheNewestFileAndAsksForARedisplayWhenTheCompanionChangesIt) {
    TempDataFolder temp;
    wxString data = temp.Drive('D') + "/Quendrix/";
    wxFileName::Mkdir(data, 0700, wxPATH_MKDIR_FULL);
    WriteBytes(data + "Quendrix.db", "g");
    WriteBytes(data + "Quendrix2024.db", "y");
    // Files of the folder that are not the book's, sorted after its newest year.
    WriteBytes(data + "Quendrix2025 - Copie.db", "c");
    WriteBytes(data + "Zeta.db", "z");
    // "Quendrix.db" keeps the later time at which it was just written. Noting 1700000000 therefore
    // shows that the newest year's file is the one looked at, not the one changed last.
    SetModificationTime(data + "Quendrix2024.db", 1700000000);
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Accounts"));
    bool companionRuns = false;
    wxArrayString bookFiles = ListBookFiles(data, "Quendrix", 1);
    // The watch gets pointers to the frame and the list, so both are declared before it and
    // destroyed after it.
    CompanionWatchTimer watch(frame.get(), &bookFiles, std::make_unique<FakeProcessList>(&companionRuns));
    std::vector<wxString> redisplayed;
    watch.SetChangeHandler([&](const wxString& account) { redisplayed.push_back(account); });

    watch.Start("Office");
    EXPECT_TRUE(watch.IsRunning());
    wxTimer timer;
    wxTimerEvent tick(timer);
    // Only a lower-case look-alike runs: nothing is noted and the watch goes on.
    watch.OnSiblingWatchTimer(tick);
    EXPECT_EQ(watch.GetLastModification(), 0);
    EXPECT_TRUE(watch.IsRunning());

    companionRuns = true;
    watch.OnSiblingWatchTimer(tick);
    // The first sighting sets the baseline and asks for no redisplay.
    EXPECT_EQ(watch.GetLastModification(), 1700000000);
    EXPECT_TRUE(redisplayed.empty());
    EXPECT_TRUE(watch.IsRunning());

    watch.OnSiblingWatchTimer(tick);
    EXPECT_TRUE(redisplayed.empty());
    // The copy and the other program's file are not looked at.
    SetModificationTime(data + "Quendrix2025 - Copie.db", 1700000090);
    // Both times are 90 seconds past the baseline, so looking at either file would trigger a
    // redisplay.
    SetModificationTime(data + "Zeta.db", 1700000090);
    watch.OnSiblingWatchTimer(tick);
    EXPECT_TRUE(redisplayed.empty());
    EXPECT_EQ(watch.GetLastModification(), 1700000000);

    // Thirty seconds past the baseline: one redisplay, the new time is noted, and the watch goes
    // on.
    SetModificationTime(data + "Quendrix2024.db", 1700000030);
    watch.OnSiblingWatchTimer(tick);
    EXPECT_EQ(watch.GetLastModification(), 1700000030);
    EXPECT_EQ(redisplayed, std::vector<wxString>{"Office"});
    EXPECT_TRUE(watch.IsRunning());

    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
}

} // namespace
