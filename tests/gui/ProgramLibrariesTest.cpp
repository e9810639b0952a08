// The program as it ships, started on a data folder and watched from outside until its first
// statement rows are on screen: what it has mapped then must not include the libraries it loads only
// when a command first needs them (the network and signature libraries for the quotes and the
// new-version check, the toolkit's HTML library for Help). Read from the running process, so that a
// library opened at start by any means counts, not only those the executable names.
#include "tests/support/DataFolderFixture.h"
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <wx/datetime.h>

#include "bench/OutsideWatch.h"

extern char** environ;

namespace {

// The shared libraries a process has mapped, by file name.
std::set<std::string> MappedLibraries(pid_t pid) {
    std::set<std::string> libraries;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.rfind('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
        libraries.insert(line.substr(slash + 1));
    }
    return libraries;
}

TEST(ProgramLibraries, StartsWithoutLibrariesLoadedOnFirstUse) {
    TempDataFolder drives("CD");
    const wxString year = wxString::Format("%d", wxDateTime::Today().GetYear());
    MakeReadyBase(drives.Drive('D') + "/Quendrix/", "Quendrix", year);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LANG=", 0) != 0 && std::string(*e).rfind("LC_ALL=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("LANG=C");
    env.push_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = QX_BUILD_DIR "/quendrix";
    char* argv[] = {program.data(), nullptr};

    OutsideWatch watch;
    ASSERT_TRUE(watch.Ok()) << "the display server cannot be watched";
    std::set<std::string> mapped;
    const OutsideWatch::Seen seen =
        watch.Launch(argv, envp.data(), 60, [&mapped](pid_t pid) { mapped = MappedLibraries(pid); });
    ASSERT_GE(seen.rowMs, 0) << "no statement row came on screen";
    // The reading holds: the toolkit the program shows its window with is there.
    bool toolkit = false;
    for (const std::string& library : mapped) {
        toolkit = toolkit || library.rfind("libwx_gtk3u_core", 0) == 0;
        for (const char* firstUse : {"libcurl", "libsodium", "_html"})
            EXPECT_EQ(library.find(firstUse), std::string::npos) << library << " is loaded at start";
    }
    EXPECT_TRUE(toolkit) << mapped.size() << " libraries read, none of them the toolkit's";
}

} // namespace
