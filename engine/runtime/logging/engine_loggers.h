// The engine's named loggers, one per component. Each is made on its first
// use and lives until the library unloads; the load-time set-up
// (engine/api/engine/load/load_time_globals.cpp) makes all of them except
// http_parser() while the library loads, so their levels come from the
// SPDLOG_LEVEL of the host process at load.
//
//   logging::loggers::download()->info("start sampling");
#pragma once

#include "engine/runtime/logging/named_logger.h"

namespace logging::loggers {

NamedLogger& authentication();           // "authentication"
NamedLogger& browser();                  // "browser"
NamedLogger& browser_injection();        // "browser.injection"
NamedLogger& database();                 // "database"
NamedLogger& detection_network();        // "detection.network"
NamedLogger& device_network();           // "device.network"
NamedLogger& download();                 // "download"
NamedLogger& engine_process();           // "engine-process"
NamedLogger& hostname_resolver();        // "hostname-resolver"
NamedLogger& http();                     // "http"
NamedLogger& net_info_manager();         // "NetInfo Manager"
NamedLogger& result_queue();             // "result-queue"
NamedLogger& result_send();              // "result send"
NamedLogger& sampler();                  // "sampler"
NamedLogger& server_pool_list();         // "server-pool-list"
NamedLogger& socket_less_event_loop();   // "socket less event loop"
NamedLogger& ssl_socket();               // "SSLSocket"
NamedLogger& step();                     // "step"
NamedLogger& streaming();                // "streaming"
NamedLogger& task_executor();            // "task executor"
NamedLogger& tcp_stats();                // "tcp-stats"
NamedLogger& test_manager_browse();      // "test_manager.browse"
NamedLogger& test_manager_stream();      // "test_manager.stream"
NamedLogger& test_manager_web_stream();  // "test_manager.web_stream"
NamedLogger& test_runner();              // "test-runner"
NamedLogger& upload();                   // "upload"
NamedLogger& web_service();              // "web-service"

// "http.parser": made on first use only, not at load.
NamedLogger& http_parser();

}  // namespace logging::loggers
