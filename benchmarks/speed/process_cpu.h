// The CPU time the whole process (every thread) has spent so far, user plus
// system, to charge a phase with what it cost.
#pragma once

namespace zelto_bench {

// getrusage(RUSAGE_SELF): user + system seconds of all threads, including
// those already joined.
double process_cpu_seconds();

}  // namespace zelto_bench
