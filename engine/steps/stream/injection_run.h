// How step 30 runs the video's page scripts: a browser::injection::Manager
// under the step, on the calling thread's loop. A callable, so the step's
// handling of every answer can be driven without a browser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/browse/browser/injection/command.h"
#include "engine/tests/browse/browser/injection/injection_manager.h"

namespace test_manager::stream {

// What the scripts of one video page need: the shell, the page, the scripts,
// and the machine's "os" and "osVersion" for their placeholders.
struct InjectionInputs {
    std::filesystem::path executable;
    std::string url;
    std::vector<browser::injection::Command> commands;
    std::string os;
    std::string osVersion;
};

using RunInjections = std::function<utils::async::Task<browser::injection::Result>(
    utils::event_loop::AsyncContext* parent, InjectionInputs inputs)>;

// A Manager as a child of `parent`, run over the commands.
utils::async::Task<browser::injection::Result> runInjections(
    utils::event_loop::AsyncContext* parent, InjectionInputs inputs);

}  // namespace test_manager::stream
