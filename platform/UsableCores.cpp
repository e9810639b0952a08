#include "platform/UsableCores.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <thread>
#include <vector>

namespace platform {

size_t UsableCores() {
    // A mask of the default size holds 1024 CPUs; a machine with more needs a larger one, grown
    // until the system accepts it.
    for (size_t cpus = CPU_SETSIZE; cpus <= 1u << 20; cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        const int got = sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (got == 0) return std::max(1, count);
        if (errno != EINVAL) break;
    }
    // The mask could not be read: the machine's cores, as before.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace platform
