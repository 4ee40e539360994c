// The CPU time the whole process (every thread) has spent so far, user plus
// system, to charge a phase with what it cost, and how many threads it has.
#pragma once

#include <cstdint>

namespace zelto_bench {

// getrusage(RUSAGE_SELF): user + system seconds of all threads, including
// those already joined.
double process_cpu_seconds();

// The threads the process has now (/proc/self/task).
std::int64_t process_thread_count();

}  // namespace zelto_bench
