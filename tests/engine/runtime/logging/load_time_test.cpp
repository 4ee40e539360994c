// The load-time set-up as a host process sees it: SPDLOG_LEVEL is set before
// the engine loads. The checks run in a fresh copy of this program (a
// "threadsafe" death test re-executes it), whose static initialisation is the
// engine's load.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/api/engine/load/load_time_globals.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/logging/named_logger.h"
#include "support/log_capture.h"

namespace {

using zelto_test::LogCapture;
namespace loggers = logging::loggers;

int failures = 0;

void expect(bool condition, const std::string& what) {
    if (!condition) {
        std::cerr << "failed: " << what << "\n";
        ++failures;
    }
}

bool delivered(spdlog::logger& logger, spdlog::level::level_enum level) {
    LogCapture::clear();
    logger.log(level, "probe");
    return LogCapture::lines().size() == 1;
}

// Runs in the child: everything below was built before main() started.
[[noreturn]] void check_loaded_state() {
    expect(load::load_time_globals_built(), "load-time sequence ran");

    // The keys were drawn at load: taking them now draws nothing new.
    const int counter_before = utils::event_loop::type_key_counter.load();
    const int context_key = utils::event_loop::async_context_type_key();
    const int pool_key = utils::event_loop::loop_task_pool_type_key();
    expect(context_key >= 2 && pool_key >= 2 && context_key != pool_key, "distinct keys from 2");
    expect(context_key < counter_before && pool_key < counter_before, "keys drawn at load");
    expect(utils::event_loop::type_key_counter.load() == counter_before, "no key drawn later");

    // "web-service" was the first logger made, before the set-up read the
    // environment: it follows SPDLOG_LEVEL all the same.
    LogCapture capture;
    expect(!delivered(*loggers::web_service().get(), spdlog::level::info), "web-service info");
    expect(delivered(*loggers::web_service().get(), spdlog::level::warn), "web-service warn");
    expect(!delivered(*loggers::http().get(), spdlog::level::critical), "http off");
    expect(delivered(*loggers::download().get(), spdlog::level::info), "download info");
    expect(!delivered(*loggers::download().get(), spdlog::level::debug), "download debug");
    expect(!delivered(*spdlog::default_logger(), spdlog::level::info), "default info");
    expect(delivered(*spdlog::default_logger(), spdlog::level::err), "default error");

    // Read once: a later change makes no difference.
    setenv("SPDLOG_LEVEL", "trace", 1);
    expect(logging::make_logger("late")->level() == spdlog::level::warn, "late logger at warn");
    std::exit(failures == 0 ? 0 : 1);
}

TEST(LoadTimeGlobalsDeathTest, SpdlogLevelSetBeforeLoadGovernsEveryLogger) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* saved = std::getenv("SPDLOG_LEVEL");
    const std::string restore = saved ? saved : "";
    setenv("SPDLOG_LEVEL", "warn, http=off, download=DEBUG", 1);

    EXPECT_EXIT(check_loaded_state(), ::testing::ExitedWithCode(0), "");

    if (saved) {
        setenv("SPDLOG_LEVEL", restore.c_str(), 1);
    } else {
        unsetenv("SPDLOG_LEVEL");
    }
}

}  // namespace
