// watchTransferPhases: the engine-loop side of a phase's start. Waits for
// the first connection of any task (records its times, emits the
// stream-opened event), then for the first transferred byte (emits the
// first-byte event, calls the runner's callback). True when the phase was
// cancelled before its first byte, so that the runner skips sampling.
#pragma once

#include <spdlog/logger.h>

#include <functional>

#include "engine/runtime/async/task.h"
#include "engine/runtime/events/event_definition.h"
#include "engine/tests/speed/transfer/transfer_events.h"

namespace test_manager::common {

struct PhaseStartEvents {
    event::EventId stream_opened;
    event::EventId first_byte;
};

template <typename Listener, typename Record>
utils::async::Task<bool> watchTransferPhases(Listener& listener, Record& record,
                                             PhaseStartEvents events,
                                             const std::function<void()>& callback,
                                             spdlog::logger& log) {
    const auto connection = co_await listener.first_connection;
    if (!connection) {
        log.info("cancelled at connection");
        co_return true;
    }
    record.connectionTime = static_cast<std::uint32_t>(connection->connect_time / 1000);
    record.handshakeTime = static_cast<std::uint32_t>(connection->handshake_time / 1000);
    listener.events().emit(events.stream_opened);
    log.info("first thread connected");

    const utils::event_loop::ResumeReason first_byte = co_await listener.first_byte;
    if (first_byte != utils::event_loop::ResumeReason::Ok) {
        log.info("cancelled at first byte transferred");
        co_return true;
    }
    listener.events().emit(events.first_byte);
    if (callback) {
        callback();
    }
    log.info("first thread byte transferred");
    co_return false;
}

}  // namespace test_manager::common
