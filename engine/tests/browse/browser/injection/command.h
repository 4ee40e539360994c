// browser::injection::Command: one injection step of a browser-fetched video:
// a script run once, then a script polled until the page answers.
#pragma once

#include <chrono>
#include <string>

#include "engine/web_service/replies/stream_config_reply.h"

namespace browser::injection {

struct Command {
    std::string loadScript;
    std::string waitScript;
    // Pause between two runs of the wait script, and the time-out of each.
    std::chrono::milliseconds waitInterval{0};
    // Time-out of the load script, and the limit of the whole waiting phase.
    std::chrono::milliseconds timeLimit{0};
};

// The web service's entry, its 32-bit millisecond counts widened unchanged.
inline Command toInjectionCommand(const web_service::Injection& entry) {
    return Command{entry.scriptLoad, entry.scriptWait,
                   std::chrono::milliseconds{std::int64_t{entry.waitLoopMs}},
                   std::chrono::milliseconds{std::int64_t{entry.maxWaitMs}}};
}

}  // namespace browser::injection
