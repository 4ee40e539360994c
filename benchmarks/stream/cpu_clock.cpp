/*
 * Turns getrusage and clock_gettime readings into seconds held as doubles, for process CPU time,
 * calling-thread CPU time and wall time.
 */
#include "cpu_clock.h"

#include <sys/resource.h>

#include <ctime>

namespace zelto_bench {

namespace {

double seconds(const timespec& ts) {
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double clockSeconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return seconds(now);
}

}  // namespace

double toSeconds(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double threadCpuSeconds() {
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// The zero point is arbitrary, so only the difference between two readings means anything.
double wallSeconds() {
    return clockSeconds(CLOCK_MONOTONIC);
}

}  // namespace zelto_bench
