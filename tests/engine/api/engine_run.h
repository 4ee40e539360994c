// What the test programs that run a whole test through the engine and a
// browser share: the engine started on the test loop and stopped at the end,
// and the events and log lines shown beside a failed check.
#pragma once

#include <sys/prctl.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/api/engine/engine_impl.h"
#include "engine/core/engine_process/engine_fixture.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

namespace engine_test {

// Makes this process the reaper of its orphans, so that a browser left behind
// stays visible (support/browser_processes.h), then starts `engine` with
// `host` as its delegate; false when the engine did not report its start.
template <class Host>
bool start_engine(zelto::pimpl::Engine& engine, Host& host, zelto_test::TestLoop& loop,
                  const std::filesystem::path& folder) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    engine.set_process_options(wired_options());
    engine.setDelegate(&host);
    engine.setPersistentStoragePath(folder / "engine.db");
    engine.start("3.1.0", "3.1", loop.delegate());
    return loop.run_until([&] { return host.count(zelto::ZeltoEventEngineStart) > 0; },
                          std::chrono::seconds(60));
}

inline void stop_engine(zelto::pimpl::Engine& engine, zelto_test::TestLoop& loop) {
    engine.stop_tests("teardown");
    engine.stop();
    loop.run_until([&] { return engine.idle(); }, std::chrono::seconds(60));
}

// The host's event codes, then the captured log lines at warning or above and
// those whose text holds one of `tags`.
template <class Host>
std::string events_and_log(const Host& host, std::initializer_list<std::string_view> tags) {
    std::string text = "events:";
    for (const int code : host.codes) {
        text += ' ' + std::to_string(code);
    }
    for (const auto& line : zelto_test::LogCapture::lines()) {
        bool shown = line.level >= 3;
        for (const std::string_view tag : tags) {
            shown = shown || line.text.find(tag) != std::string::npos;
        }
        if (shown) {
            text += '\n' + line.text;
        }
    }
    return text;
}

}  // namespace engine_test
