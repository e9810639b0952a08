// The processors this process may run on, for the threads that read files side by side.
#pragma once

#include <cstddef>

namespace platform {

// The CPUs in the process's affinity mask (taskset, a container's cpuset), at least 1: the machine's
// core count would start threads that only wait for the few cores the process is given. A CPU-time
// quota (cgroup cpu.max) is not read: it limits time, not the cores the threads run on.
size_t UsableCores();

} // namespace platform
