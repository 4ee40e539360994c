/*
 * Runs a download phase from the creation of its tasks to their joining. The mode picks a listener
 * and an executor type, and one shared coroutine then creates the tasks, waits for the first byte,
 * samples the counters and stops the tasks. The listener, the task set and the counter pointers
 * live in that coroutine's frame, so each way out after task creation has to interrupt and await
 * the tasks first. Results go into the live test's download record, which the constructor resets
 * and run() fills.
 */
#include "engine/tests/speed/download/download_test_manager.h"

#include <expected>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/api/event_type.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/run/run_state.h"
#include "engine/tests/speed/download/download_executor.h"
#include "engine/tests/speed/download/download_listeners.h"
#include "engine/tests/speed/transfer/sampler.h"
#include "engine/tests/speed/transfer/server_statistics.h"
#include "engine/tests/speed/transfer/task_set.h"
#include "engine/tests/speed/transfer/watch_transfer_phases.h"

namespace test_manager::download {

namespace {

using utils::event_loop::ResumeReason;

// Binds the holder, thread listener and set types to one listener and executor pair, so that both
// modes go through the same phase code.
template <typename Listener, typename Executor>
struct PhaseTypes {
    using Holder = common::TaskHolder<common::TaskConfig, Executor>;
    using Thread = ThreadEventListener<Listener>;
    using Set = common::TaskSet<Holder, Thread>;
};

// Throws instead of returning null, so callers can use the reference directly. The constructor
// calls it too, which makes a missing speed part show up before any task exists.
zelto::pimpl::TestSpeed& speed_part(core::EngineData& data) {
    if (!data.test || !data.test->speed) {
        throw std::logic_error("download phase without a running speed test");
    }
    return *data.test->speed;
}

// Task i uses server i mod n. The error text of the first URL that does not
// parse, or of a thread that cannot start; the tasks started before stay in
// the set for the caller to stop and join.
template <typename Types, typename Listener>
std::optional<std::string> createTasksAndThreads(DownloadTestManager& manager,
                                                 const std::vector<web_service::Server>& servers,
                                                 Listener& listener, zelto::EventLoopDelegate& loop,
                                                 const common::ConnectionId& connection_id,
                                                 const core::EngineData& data,
                                                 typename Types::Set& set) {
    const std::uint8_t threads = manager.settings().threads.value;
    // The check for an empty list also protects the `i % servers.size()` below from a division by
    // zero.
    if (servers.empty() || threads == 0) {
        return std::string("no transfer task to start");
    }
    for (std::uint16_t i = 0; i < threads; ++i) {
        // With 3 servers and 4 threads, tasks 0 to 3 use servers 0, 1, 2 and 0.
        const web_service::Server& server = servers[i % servers.size()];
        auto url = network::Url::parse(server.downloadUrl);
        if (!url) {
            return url.error();
        }
        common::TaskConfig config;
        config.family = common::address_family_for(server.ipVersion);
        config.url = std::move(*url);
        config.connection_id = connection_id;
        config.thread_index = i;
        config.app_platform = data.info.app.appPlatform;
        config.app_id = data.packageName;
        config.app_version = data.info.app.appVersion;
        config.engine_version = data.info.app.engineVersion;
        auto holder = std::make_unique<typename Types::Holder>(std::move(config));
        // The statistics entry is picked with the same index as the server. This holds only
        // because the constructor made one entry per server in list order; tasks that share a
        // server also share its entry.
        auto thread_listener = std::make_unique<typename Types::Thread>(
            listener, manager.record().serversStats[i % servers.size()], loop, connection_id);
        // If this exception left the function, run() would end without joining the tasks already
        // started. As an error text it takes the same clean-up path as a bad URL.
        try {
            common::add_task(set, loop, server.id, std::move(holder), std::move(thread_listener));
        } catch (const std::system_error& error) {
            return std::string(error.what());
        }
    }
    return std::nullopt;
}

// Groups pointers to the tasks' live stats by server, for the sampler to read while the tasks
// write. Nothing is copied, so the set must keep its holders for as long as the result is used.
template <typename Set>
common::TaskCounters counters_of(const Set& set) {
    common::TaskCounters counters;
    for (const auto& [server, holders] : set.tasks) {
        for (const auto& holder : holders) {
            counters[server].push_back(&holder->stats);
        }
    }
    return counters;
}

}  // namespace

// As a nested type it may use the manager's private members, while the templates and their types
// stay out of the header.
struct DownloadTestManager::Phase {
    template <typename Listener, typename Executor>
    static utils::async::Task<common::TransferOutcome> run(DownloadTestManager& manager, Mode mode,
                                                           std::function<void()> on_first_byte) {
        using Types = PhaseTypes<Listener, Executor>;
        auto& log = *logging::loggers::download();
        zelto::pimpl::TestSpeedDownload& record = manager.record();
        record.threads = manager.settings().threads.value;
        zelto::EventLoopDelegate& loop = utils::event_loop::current_event_loop();
        Listener listener(&manager, loop, manager.events_);

        // Declared after the listener that its thread listeners are built with, so it is destroyed
        // before that listener.
        typename Types::Set set;
        if (auto error =
                createTasksAndThreads<Types>(manager, manager.run_state_.servers, listener, loop,
                                             manager.connection_id_, manager.data_, set)) {
            // Some tasks may already be running: if the third server's URL is bad, tasks 0 and 1
            // have started. They must be joined before the listener and the set go away.
            common::interruptAllTasks(set);
            co_await common::awaitAllTasks(set);
            log.error("error creating tasks and threads: {}", *error);
            co_return common::TransferOutcome::Failed;
        }

        // Taken once all tasks are in the set, since a task added later would not be counted.
        const common::TaskCounters counters = counters_of(set);
        // Starts as Cancelled, so a phase interrupted before its first byte skips sampling but
        // still reaches the stop and join below.
        common::TransferOutcome result = common::TransferOutcome::Cancelled;
        const bool cancelled = co_await common::watchTransferPhases(
            listener, record,
            {event::compact_index(zelto::ZeltoEventTestSpeedDownloadStreamOpened),
             event::compact_index(zelto::ZeltoEventTestSpeedDownloadThreadFirstByteReceived)},
            on_first_byte, log);
        if (!cancelled) {
            // Stays at its default in duration mode, where time alone ends the sampling.
            common::FileTestLimit limit;
            if (mode == Mode::File) {
                // The duration listener has no expected_length(), so this branch must not be
                // compiled for it. In file mode the length is already stored here, because the
                // listener saves it before it signals the first byte.
                if constexpr (requires { listener.expected_length(); }) {
                    limit = {true, true, listener.expected_length()};
                }
            }
            const ResumeReason sampled = co_await common::startSampling(
                manager.settings().duration.value, manager.settings().slowStartPeriod.value, limit,
                common::SamplerTarget<zelto::pimpl::TestSpeedDownload>{
                    record,
                    manager.test(),
                    manager.events_,
                    {event::compact_index(zelto::ZeltoEventTestSpeedDownloadSlowStartPeriod),
                     event::compact_index(zelto::ZeltoEventTestSpeedDownloadRegularPeriod),
                     event::compact_index(zelto::ZeltoEventTestSpeedDownloadNewSample)}},
                counters, &manager, log);
            // Any reason other than Ok, not just an interrupt, is reported as Cancelled.
            result = sampled == ResumeReason::Ok ? common::TransferOutcome::Done
                                                 : common::TransferOutcome::Cancelled;
        }

        // Finished and cancelled phases both pass through here. The order matters: the tasks are
        // told to stop, then awaited, and only then are their listeners read, when no task thread
        // can still be writing to them.
        common::interruptAllTasks(set);
        log.info("all task interrupted");
        co_await common::awaitAllTasks(set);
        manager.connection_id_matched_ = common::all_ids_matched(set.listeners);
        record.serverIdentifiers = common::buildServerIdentifiers(set.listeners);
        log.info("download test exited");
        co_return result;
    }
};

DownloadTestManager::DownloadTestManager(utils::event_loop::AsyncContext* step,
                                         core::EngineData& data, test::RunState& run_state,
                                         event::EventManager& events)
    : AsyncContext(step),
      data_(data),
      run_state_(run_state),
      events_(events),
      connection_id_(common::make_connection_id()) {
    // Looked up before anything is replaced, so a throw leaves the test's data unchanged.
    zelto::pimpl::TestSpeed& speed = speed_part(data);
    speed.download = zelto::pimpl::TestSpeedDownload{};
    // run() reads the server list again and indexes these entries by position, so the list must
    // not change between construction and run().
    speed.download->serversStats = common::init_servers_stats(run_state.servers);
}

DownloadTestManager::~DownloadTestManager() = default;

// Not a coroutine itself: it chooses the types for the mode and returns the phase's task, which
// keeps a reference to this manager.
utils::async::Task<common::TransferOutcome> DownloadTestManager::run(
    Mode mode, std::function<void()> on_first_byte) {
    if (mode == Mode::File) {
        return Phase::run<DownloadFileEventListener, pimpl::OnceExecutor>(*this, mode,
                                                                          std::move(on_first_byte));
    }
    return Phase::run<BaseDownloadEventListener, pimpl::LoopExecutor>(*this, mode,
                                                                      std::move(on_first_byte));
}

// Reads the live test without a check of its own and relies on the one made in the constructor.
const zelto::pimpl::TestConfigSpeedDownload& DownloadTestManager::settings() const {
    return data_.test->config.speed.download;
}

// Looked up anew on each call, and valid only while the live test keeps the download record set by
// the constructor.
zelto::pimpl::TestSpeedDownload& DownloadTestManager::record() const {
    return *speed_part(data_).download;
}

zelto::pimpl::Test& DownloadTestManager::test() const {
    return *data_.test;
}

event::EventManager& DownloadTestManager::events() const {
    return events_;
}

}  // namespace test_manager::download
