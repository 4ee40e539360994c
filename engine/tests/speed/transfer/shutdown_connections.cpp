/*
 * Closes a factory's pooled connections one after another under a single time limit. The inner
 * coroutine walks the pool, and the outer one runs it below its own context and reduces the
 * outcome to Ok or Interrupted.
 */
#include "engine/tests/speed/transfer/shutdown_connections.h"

#include <vector>

#include "engine/network/socket/socket_factory.h"
#include "engine/network/socket/socket_operations.h"
#include "engine/runtime/async/timed_wait.h"

namespace test_manager::common {

namespace {

using utils::event_loop::ResumeReason;

utils::async::Task<ResumeReason> close_each(network::SocketFactory& factory, ShutdownDirection how,
                                            utils::event_loop::AsyncContext* context) {
    // A failed close drops its entry from the pool, so walk a copy of the keys.
    std::vector<network::PoolKey> keys;
    for (const auto& entry : factory.pool()) {
        keys.push_back(entry.first);
    }
    for (const network::PoolKey& key : keys) {
        // Looked up again for each key, since the pool can change while an earlier close is
        // awaited.
        const auto it = factory.pool().find(key);
        if (it == factory.pool().end() || !it->second.socket) {
            continue;
        }
        // Only an interrupt ends the walk; after any other outcome the next connection still gets
        // its turn.
        if (co_await network::shutdown_socket(it->second, static_cast<int>(how), context) ==
            ResumeReason::Interrupted) {
            co_return ResumeReason::Interrupted;
        }
    }
    co_return ResumeReason::Ok;
}

}  // namespace

utils::async::Task<ResumeReason> shutdown_connections(network::SocketFactory& factory,
                                                      ShutdownDirection how,
                                                      utils::event_loop::AsyncContext* context) {
    // Declared before the closing task, which holds a pointer to it, so it is destroyed after that
    // task.
    utils::event_loop::AsyncContext scope(context);
    utils::async::Task<ResumeReason> closing = close_each(factory, how, &scope);
    // The limit covers the whole walk: if the first close takes 4000 ms, 1000 ms remain for the
    // rest.
    const ResumeReason reason = co_await utils::event_loop::wait_with_timeout(
        kShutdownLimit, closing, &scope, ResumeReason::Interrupted);
    co_return reason == ResumeReason::Interrupted ? ResumeReason::Interrupted : ResumeReason::Ok;
}

}  // namespace test_manager::common
