#include "platform/UsableCores.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The CPUs this process may use now.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// A child process confined to the first `count` allowed CPUs, as `taskset` confines a program;
// what it counted, or -1 when it could not be confined.
int CountedWhenConfinedTo(size_t count) {
    const std::vector<int> allowed = AllowedCpus();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (size_t i = 0; i < count && i < allowed.size(); ++i)
            CPU_SET(allowed[i], &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(255);
        _exit(static_cast<int>(platform::UsableCores()));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(UsableCores, CountsTheCpusOfTheProcessNotOfTheMachine) {
    const size_t allowed = AllowedCpus().size();
    ASSERT_GE(allowed, 1u);
    EXPECT_EQ(platform::UsableCores(), allowed);
    for (size_t confined : {size_t(1), size_t(2)}) {
        if (confined > allowed) continue;
        EXPECT_EQ(CountedWhenConfinedTo(confined), static_cast<int>(confined)) << confined << " CPUs";
    }
}
