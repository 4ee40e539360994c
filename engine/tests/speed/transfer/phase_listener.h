// The listeners of a transfer phase.
//
// EventListener<Traits> lives on the engine loop, one per phase: it holds
// the two one-shot latches that mark the phase's first connection and first
// transferred byte, and the pool through which task threads post engine
// events and the cancel of a file-size phase to the engine loop.
//
// ThreadEventListener<Delegate, Listener> is the delegate of one task: it
// runs on the task's thread, writes only its own members, the latches
// (whose resume hands over to the engine loop) and atomics, and posts the
// rest through its own pool. Its members are read on the engine loop only
// after the task's thread was joined.
//
// Traits name the events of a kind of phase:
//   read_error, write_error, stream_error  posted by the error operations
//   cancels_phase                          file-size phases also cancel the listener
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/api/test/test_server_stats_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/events/event_definition.h"
#include "engine/tests/speed/transfer/connection_id.h"
#include "engine/tests/speed/transfer/transfer_events.h"

namespace test_manager::common {

template <typename Traits>
class EventListener : public utils::event_loop::AsyncContext {
public:
    // Engine loop `loop`, with `manager` as parent context.
    EventListener(utils::event_loop::AsyncContext* manager, zelto::EventLoopDelegate& loop,
                  event::EventManager& events)
        : AsyncContext(manager),
          first_connection(loop, this),
          first_byte(loop, this),
          events_(&events),
          pool_(&loop) {}

    // Any thread: emits the event on the engine loop.
    void post_event(event::EventId id) {
        pool_.post([events = events_, id] { events->emit(id); });
    }
    // Any thread: cancels this listener (its latches' waits) on the engine loop.
    void cancel_manager_thread() {
        pool_.post([this] { cancel(utils::event_loop::ResumeReason::Interrupted); });
    }

    event::EventManager& events() const { return *events_; }

    utils::event_loop::AsyncLatch<Connection> first_connection;
    utils::event_loop::AsyncLatch<void> first_byte;

private:
    event::EventManager* events_;
    utils::event_loop::QueuedTaskPool pool_;
};

// The part shared by the download and the upload thread listeners.
// `Listener` provides: Traits, reply_received(const Headers&),
// connected(const Connection&).
template <typename Delegate, typename Listener>
class ThreadEventListener : public Delegate {
public:
    // Engine loop: `server_stats` is the entry of the task's server.
    ThreadEventListener(Listener& listener, zelto::pimpl::TestServerBitrateStats& server_stats,
                        zelto::EventLoopDelegate& loop, const ConnectionId& expected_id)
        : listener_(&listener),
          server_stats_(&server_stats),
          pool_(&loop),
          expected_id_(&expected_id) {}

    void on_headers_complete(const Headers& reply) override {
        // Posted when it changes, not per reply: a post wakes the engine loop,
        // which at a part per millisecond costs more than the part's own work.
        if (reply.server && reply.server != posted_tag_) {
            posted_tag_ = reply.server;
            pool_.post([stats = server_stats_, tag = *reply.server] { stats->tag = tag; });
        }
        id_matched_ = reply.connection_id && *reply.connection_id == *expected_id_;
        server_identifier_ = reply.server_identifier;
        listener_->reply_received(reply);
    }

    void on_connection(const Connection& connection) override { listener_->connected(connection); }

    void on_stream_read_error() override {
        report("stream read error", Listener::Traits::read_error);
    }
    void on_stream_write_error() override {
        report("stream write error", Listener::Traits::write_error);
    }
    void on_stream_error() override { report("stream error", Listener::Traits::stream_error); }

    // Engine loop, after the task's thread was joined.
    bool id_matched() const { return id_matched_; }
    const std::optional<std::string>& server_identifier() const { return server_identifier_; }

protected:
    Listener& listener() const { return *listener_; }

private:
    void report(const char* text, event::EventId id);

    Listener* listener_;
    zelto::pimpl::TestServerBitrateStats* server_stats_;
    utils::event_loop::QueuedTaskPool pool_;
    const ConnectionId* expected_id_;
    bool id_matched_ = true;
    std::optional<std::string> server_identifier_;
    std::optional<std::string> posted_tag_;  // the last server tag posted
};

// Logs on the default logger; the file-size listeners then end the phase.
void log_stream_error(const char* text);

template <typename Delegate, typename Listener>
void ThreadEventListener<Delegate, Listener>::report(const char* text, event::EventId id) {
    log_stream_error(text);
    listener_->post_event(id);
    if constexpr (Listener::Traits::cancels_phase) {
        listener_->cancel_manager_thread();
    }
}

}  // namespace test_manager::common
