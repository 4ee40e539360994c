/*
 * Reads the process's CPU time from getrusage and its thread count from the entries under
 * /proc/self/task.
 */
#include "process_cpu.h"

#include <sys/resource.h>

#include <filesystem>

namespace zelto_bench {

namespace {

double seconds(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

}  // namespace

double process_cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::int64_t process_thread_count() {
    std::int64_t count = 0;
    std::error_code error;
    // A directory that cannot be opened gives 0; a failed step ends the loop with the entries
    // counted so far.
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace zelto_bench
