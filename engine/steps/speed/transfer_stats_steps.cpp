/*
 * Closes a download or upload phase: reports a lost connection, collects the servers' TCP
 * statistics where possible, and announces that the results are ready. Both steps stop their
 * time-out, fetch their own phase and connection id, and leave the rest to one shared coroutine.
 * The id and its echoed mark come from the run state, where the transfer step before has put them.
 */
#include "engine/steps/speed/transfer_stats_steps.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/tests/speed/tcp_stats/tcp_info_collection.h"

namespace test_manager::step {

namespace {

// The servers only know the phase's connections by an id they echoed.
bool tcpInfoWanted(const zelto::pimpl::Test& test, const test::PhaseConnectionId& id) {
    return test.config.speed.allowTcpInfoRequest.value && id.echoed && !id.value.empty();
}

// A template because it serves the phase objects of both directions; each needs
// averageIncludingSlowStart and serversStats. The parameters are references held across a wait, so
// a caller must await the task at once, as both steps do.
template <typename Phase>
utils::async::Task<void> statistics(utils::event_loop::AsyncContext* step,
                                    event::EventManager& events, core::EngineData& data,
                                    const test::RunState& run, const test::PhaseConnectionId& id,
                                    Phase& phase, event::EventId connectionLost,
                                    event::EventId ready) {
    zelto::pimpl::Test& test = data.test.value();
    // An exact comparison: 0.0 is lost, 0.001 is not. The coroutine goes on either way, so the
    // ready event still follows.
    if (phase.averageIncludingSlowStart == 0.0) {
        events.emit(connectionLost);
    }
    if (tcpInfoWanted(test, id)) {
        zelto::pimpl::TestSpeed& speed = test.speed.value();
        const auto endpoints = common::tcpInfoEndpoints(run.servers);
        // The result is not looked at: the ready event follows however much was collected within
        // kTcpInfoTimeout.
        co_await common::collectServerTcpInfo(step, phase.serversStats, endpoints, id.value, speed,
                                              phase, kTcpInfoTimeout);
    }
    events.emit(ready);
}

}  // namespace

utils::async::Task<SpeedDownloadStatsStep::Result> SpeedDownloadStatsStep::do_next(
    zelto::Timer& timer) {
    // Stopped before the wait, as the collection may take up to 8000 ms and has its own limit.
    timer.stop();
    auto& phase = data().test.value().speed.value().download.value();
    co_await statistics(this, events(), data(), run_state(), run_state().downloadConnectionId,
                        phase,
                        event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsConnectionLost),
                        event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsReady));
    co_return step_manager::kSpeedDownloadPauseStep;
}

utils::async::Task<SpeedUploadStatsStep::Result> SpeedUploadStatsStep::do_next(
    zelto::Timer& timer) {
    timer.stop();
    // The phase and the connection id passed below must belong to the same direction, or the
    // servers would be asked about the wrong connections.
    auto& phase = data().test.value().speed.value().upload.value();
    co_await statistics(this, events(), data(), run_state(), run_state().uploadConnectionId, phase,
                        event::compact_index(zelto::ZeltoEventTestSpeedUploadStatsConnectionLost),
                        event::compact_index(zelto::ZeltoEventTestSpeedUploadStatsReady));
    co_return step_manager::kSpeedUploadPauseStep;
}

}  // namespace test_manager::step
