/*
 * Builds the engine's shared load-time objects by calling their accessors one after another from
 * the constructor of a single static object. The returned values are dropped, since having each
 * object constructed is the only effect wanted. A flag set at the end of that constructor is what
 * load_time_globals_built() reports.
 */
#include "engine/api/engine/load/load_time_globals.h"

#include "engine/api/engine/load/network_loop_key.h"
#include "engine/network/probes/infrastructure_check.h"
#include "engine/network/socket/socket_creators.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_lookup.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/warm_up.h"

namespace load {

namespace {

// Constant-initialised, so it is already false before any constructor runs and cannot be reset
// after the sequence has set it.
bool built = false;

struct LoadTimeSequence {
    // Statement order is construction order, and destruction runs in reverse, so moving a line
    // changes both. An accessor that was already called elsewhere keeps its earlier place.
    LoadTimeSequence() {
        namespace loggers = logging::loggers;
        loggers::web_service();
        loggers::sampler();
        event::event_definitions();
        event::event_index_by_type();
        loggers::authentication();
        loggers::detection_network();
        loggers::test_manager_browse();
        loggers::device_network();
        loggers::download();
        loggers::test_manager_stream();
        loggers::test_manager_web_stream();
        loggers::upload();
        loggers::task_executor();
        loggers::http();
        loggers::engine_process();
        loggers::step();
        loggers::streaming();
        network::network_loop_type_key();
        loggers::browser_injection();
        utils::event_loop::async_context_type_key();
        utils::event_loop::loop_task_pool_type_key();
        loggers::server_pool_list();
        loggers::result_queue();
        loggers::hostname_resolver();
        loggers::socket_less_event_loop();
        loggers::tcp_stats();
        browser::warmUpUrl();
        network::default_infra_check_url();
        loggers::ssl_socket();
        loggers::browser();
        loggers::net_info_manager();
        network::socket_creators();
        loggers::result_send();
        loggers::database();
        loggers::test_runner();
        // Set last, so that true means each call above has returned.
        built = true;
    }
};

// Constructed during static initialisation, where an exception leaving the constructor would end
// the process through std::terminate.
const LoadTimeSequence sequence;

}  // namespace

// Answers false when a static initialiser in another file calls it before this file's own has run.
bool load_time_globals_built() {
    return built;
}

}  // namespace load
