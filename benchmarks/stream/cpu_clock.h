// The clocks the benchmarks charge their runs with.
#pragma once

#include <sys/time.h>

namespace zelto_bench {

// A getrusage/wait4 time in seconds.
double toSeconds(const timeval& tv);

// User plus system seconds of the whole process (every thread, joined ones
// included).
double processCpuSeconds();
// CPU seconds of the calling thread.
double threadCpuSeconds();
// The monotonic clock, in seconds.
double wallSeconds();

}  // namespace zelto_bench
