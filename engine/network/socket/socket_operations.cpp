#include "engine/network/socket/socket_operations.h"

#include <array>
#include <memory>
#include <optional>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/event_loop/queued_task.h"

namespace network {

namespace {

using Result = BaseSocket::OperationResult;

// Lets the loop run once: a task posted behind everything already queued
// resumes a context of its own under the awaiter, so a cancel of the caller
// still ends the wait.
utils::async::Task<ResumeReason> yield_to_loop(SocketAwaiter& awaiter) {
    utils::event_loop::ReasonAwaiter yielded(&awaiter);
    std::shared_ptr<zelto::QueuedTask> task =
        zelto::QueuedTask::post([&yielded] { yielded.complete(ResumeReason::Ok); });
    const ResumeReason reason = co_await yielded;
    if (task) {
        task->cancel();
    }
    co_return reason;
}

// The yield check after a completed operation: true when the loop is due a turn.
bool yield_due(SocketAwaiter& awaiter) {
    const auto now = std::chrono::steady_clock::now();
    if (now - awaiter.last_yield <= socket_yield_interval) {
        return false;
    }
    awaiter.last_yield = now;
    return true;
}

void drop_connection(SocketAwaiter& awaiter) {
    // The watch ends before the socket (and its handle) may go with the
    // connection.
    awaiter.stopWatching();
    if (Connection* connection = std::exchange(awaiter.connection, nullptr)) {
        connection->drop();
    }
}

// A callback or a member operation, so that both forms share one coroutine.
struct Operation {
    SocketCallback* callback = nullptr;
    Result (BaseSocket::*member)() = nullptr;

    Result operator()(BaseSocket* socket) const {
        return callback != nullptr ? (*callback)(socket) : (socket->*member)();
    }
};

utils::async::Task<ResumeReason> perform(SocketAwaiter& awaiter, Operation operation) {
    for (;;) {
        // Checked before every operation, not only at a wait: a stop raised
        // from another thread shows in the chain at once, while its posted
        // cancel needs a loop turn, and a string of short transfers that
        // never block (each under the yield interval) may never give one.
        if (const std::optional<ResumeReason> interrupt = awaiter.interrupt_reason()) {
            co_return *interrupt;
        }
        if (awaiter.connection == nullptr || !awaiter.connection->socket) {
            co_return ResumeReason::Error;
        }
        BaseSocket* socket = awaiter.connection->socket.get();
        const Result result = operation(socket);
        if (result == Result::WouldBlock) {
            awaiter.watch_for(socket->wait_events());
            const ResumeReason reason = co_await awaiter;
            if (reason == ResumeReason::Ok) {
                continue;
            }
            if (reason != ResumeReason::Error) {
                co_return reason;
            }
        }
        if (result == Result::Failed || result == Result::WouldBlock) {
            drop_connection(awaiter);
            co_return ResumeReason::Error;
        }
        if (yield_due(awaiter)) {
            co_return co_await yield_to_loop(awaiter);
        }
        co_return ResumeReason::Ok;
    }
}

}  // namespace

utils::async::Task<ResumeReason> perform_socket_operation(SocketAwaiter& awaiter,
                                                          SocketCallback& callback) {
    return perform(awaiter, Operation{.callback = &callback});
}

utils::async::Task<ResumeReason> perform_socket_operation(
    SocketAwaiter& awaiter, BaseSocket::OperationResult (BaseSocket::*operation)()) {
    return perform(awaiter, Operation{.member = operation});
}

utils::async::Task<ResumeReason> drain_socket(SocketAwaiter& awaiter) {
    std::array<std::byte, 4096> scratch{};
    for (;;) {
        if (awaiter.connection == nullptr || !awaiter.connection->socket) {
            co_return ResumeReason::Error;
        }
        BaseSocket* socket = awaiter.connection->socket.get();
        std::size_t length = scratch.size();
        const Result result = socket->read(scratch.data(), length);
        if (result == Result::Done && length == 0) {
            if (yield_due(awaiter)) {
                co_return co_await yield_to_loop(awaiter);
            }
            co_return ResumeReason::Ok;
        }
        if (result == Result::Failed) {
            // A failed read is not the end of the stream a graceful close waits for.
            drop_connection(awaiter);
            co_return ResumeReason::Error;
        }
        if (result == Result::WouldBlock) {
            awaiter.watch_for(socket->wait_events());
        } else if (!awaiter.isWatching()) {
            awaiter.watch_for(0);
        }
        const ResumeReason reason = co_await awaiter;
        if (reason == ResumeReason::Error) {
            drop_connection(awaiter);
        }
        if (reason != ResumeReason::Ok) {
            co_return reason;
        }
    }
}

utils::async::Task<ResumeReason> connect_socket(Connection& connection,
                                                const utils::network::SocketOptions& options,
                                                utils::event_loop::AsyncContext* context) {
    SocketAwaiter awaiter(context, connection, 7);
    options.on_event(utils::network::EventType::Connecting);
    const ResumeReason connected = co_await perform_socket_operation(awaiter, &BaseSocket::connect);
    if (connected != ResumeReason::Ok) {
        co_return connected;
    }
    options.on_event(utils::network::EventType::Connected);
    co_return co_await perform_socket_operation(awaiter, &BaseSocket::handshake);
}

utils::async::Task<ResumeReason> shutdown_socket(Connection& connection, int how,
                                                 utils::event_loop::AsyncContext* context) {
    SocketAwaiter awaiter(context, connection, 7);
    if (connection.socket) {
        connection.socket->shutdown(how);
    }
    co_return co_await drain_socket(awaiter);
}

}  // namespace network
