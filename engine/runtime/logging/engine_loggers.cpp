/*
 * Hands out the engine's shared loggers: each function keeps one NamedLogger in a static and
 * returns a reference to it, so callers of the same function share one object. The language makes
 * concurrent first calls wait for a single construction, and a constructor that throws is run
 * again on the next call. A reference must not be used once the statics are destroyed at unload.
 */
#include "engine/runtime/logging/engine_loggers.h"

namespace logging::loggers {

// Function-local statics: made on first use, whichever translation unit asks
// first, and destroyed in reverse order of construction at unload.

NamedLogger& authentication() {
    static NamedLogger logger("authentication");
    return logger;
}

NamedLogger& browser() {
    static NamedLogger logger("browser");
    return logger;
}

// The dot makes no hierarchy in the level settings, which compare whole names: an entry
// browser=off leaves a logger called browser.injection alone.
NamedLogger& browser_injection() {
    static NamedLogger logger("browser.injection");
    return logger;
}

NamedLogger& database() {
    static NamedLogger logger("database");
    return logger;
}

NamedLogger& detection_network() {
    static NamedLogger logger("detection.network");
    return logger;
}

NamedLogger& device_network() {
    static NamedLogger logger("device.network");
    return logger;
}

NamedLogger& download() {
    static NamedLogger logger("download");
    return logger;
}

NamedLogger& engine_process() {
    static NamedLogger logger("engine-process");
    return logger;
}

NamedLogger& hostname_resolver() {
    static NamedLogger logger("hostname-resolver");
    return logger;
}

NamedLogger& http() {
    static NamedLogger logger("http");
    return logger;
}

// Level entries are matched with case and inner blanks intact, so one for this name has to be
// written NetInfo Manager=debug.
NamedLogger& net_info_manager() {
    static NamedLogger logger("NetInfo Manager");
    return logger;
}

NamedLogger& result_queue() {
    static NamedLogger logger("result-queue");
    return logger;
}

// The name has a space where result_queue() uses a hyphen; a level entry spelled result-send or
// result_send would not match it.
NamedLogger& result_send() {
    static NamedLogger logger("result send");
    return logger;
}

NamedLogger& sampler() {
    static NamedLogger logger("sampler");
    return logger;
}

NamedLogger& server_pool_list() {
    static NamedLogger logger("server-pool-list");
    return logger;
}

NamedLogger& socket_less_event_loop() {
    static NamedLogger logger("socket less event loop");
    return logger;
}

NamedLogger& ssl_socket() {
    static NamedLogger logger("SSLSocket");
    return logger;
}

NamedLogger& step() {
    static NamedLogger logger("step");
    return logger;
}

NamedLogger& streaming() {
    static NamedLogger logger("streaming");
    return logger;
}

NamedLogger& task_executor() {
    static NamedLogger logger("task executor");
    return logger;
}

NamedLogger& tcp_stats() {
    static NamedLogger logger("tcp-stats");
    return logger;
}

NamedLogger& test_manager_browse() {
    static NamedLogger logger("test_manager.browse");
    return logger;
}

NamedLogger& test_manager_stream() {
    static NamedLogger logger("test_manager.stream");
    return logger;
}

NamedLogger& test_manager_web_stream() {
    static NamedLogger logger("test_manager.web_stream");
    return logger;
}

NamedLogger& test_runner() {
    static NamedLogger logger("test-runner");
    return logger;
}

NamedLogger& upload() {
    static NamedLogger logger("upload");
    return logger;
}

NamedLogger& web_service() {
    static NamedLogger logger("web-service");
    return logger;
}

// The level settings are read from the environment once, so a later change to SPDLOG_LEVEL does
// not reach a logger created after that read, as this one can be.
NamedLogger& http_parser() {
    static NamedLogger logger("http.parser");
    return logger;
}

}  // namespace logging::loggers
