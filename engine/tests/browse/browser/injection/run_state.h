// browser::injection::RunState: what one injection run shares between its
// commands and its page callback, on the manager's loop thread.
//
// It is the owner of the run's script runs and the parent of their waits and
// of the poll pauses, so one cancel reaches whatever the commands wait for: a
// page result cancels it with NoResult (4) to restart the commands, and a
// cancel from above passes through it with Interrupted (1).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/tests/browse/browser/injection/command.h"
#include "engine/tests/browse/browser/script_runs.h"

namespace browser::injection {

struct RunState final : ScriptOwner {
    RunState(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent,
             const std::vector<Command>& commandList, const std::string& os,
             const std::string& version)
        : ScriptOwner(loop, parent), commands(&commandList), osName(&os), osVersion(&version) {}

    const std::vector<Command>* commands;
    const std::string* osName;
    const std::string* osVersion;
    // The latest page result: empty while the page loaded below status 400.
    std::optional<Error> pageError;
};

}  // namespace browser::injection
