/*
 * Runs one upload phase: it spreads transfer tasks over the servers, waits for the first
 * connections and bytes, samples the tasks' counters, then interrupts and joins the tasks before
 * it reports an outcome. The mode picks the listener and executor types, and one shared coroutine
 * does the rest with a PhaseRun that lives in its frame. During a duration phase, task threads
 * come back for their next part size, and the answer may queue more tasks on the phase's loop. One
 * mutex covers that exchange and is not recursive, so code that holds it must not call the locking
 * accessors.
 */
#include "engine/tests/speed/upload/upload_test_manager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/api/event_type.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/run/run_state.h"
#include "engine/tests/speed/transfer/sampler.h"
#include "engine/tests/speed/transfer/server_statistics.h"
#include "engine/tests/speed/transfer/task_set.h"
#include "engine/tests/speed/transfer/watch_transfer_phases.h"
#include "engine/tests/speed/upload/upload_executor.h"
#include "engine/tests/speed/upload/upload_listeners.h"

namespace test_manager::upload {

namespace {

using utils::event_loop::ResumeReason;

zelto::pimpl::TestSpeed& speed_part(core::EngineData& data) {
    if (!data.test || !data.test->speed) {
        throw std::logic_error("upload phase without a running speed test");
    }
    return *data.test->speed;
}

UploadControl::Settings control_settings(core::EngineData& data, const test::UploadTuning& tuning) {
    // Called only for its check, which throws before data.test is dereferenced below. The
    // constructor's initializer list gets here before its body runs.
    speed_part(data);
    const zelto::pimpl::TestConfigSpeedUpload& settings = data.test->config.speed.upload;
    UploadControl::Settings control;
    control.tuning = tuning;
    control.threads = settings.threads.value;
    control.threadsAuto = settings.threads.automatic;
    return control;
}

}  // namespace

std::uint64_t startingPartSize(const test::UploadTuning& tuning,
                               const zelto::pimpl::TestConfigSpeedUpload& settings, Mode mode) {
    // A global size wins in both modes, so a file phase then starts with that size and not the
    // file's. With a global size of 0 and a file size of 5000000, file mode gives 5000000.
    if (tuning.globalPartSize > 0) {
        return static_cast<std::uint64_t>(tuning.globalPartSize);
    }
    if (mode == Mode::File) {
        return settings.fileSize.value;
    }
    return initialPartSize(tuning, settings.threads.value);
}

// The running phase as request_threads_creation reaches it: its loop, its
// task set and the counters the sampler reads. Set under the manager's
// mutex while a duration phase samples, cleared before its tasks are
// stopped; a creation posted earlier that runs later finds it cleared and
// adds nothing.
struct UploadTestManager::Phase {
    explicit Phase(zelto::EventLoopDelegate& loop) : pool(&loop) {}
    virtual ~Phase() = default;

    // Engine loop: starts `count` more tasks.
    virtual void create_threads(std::uint32_t count) = 0;
    virtual std::size_t task_count() const = 0;

    // As a member of a nested type this coroutine may use the manager's private mutex, control and
    // phase pointer. PhaseRun stands outside the manager and goes through its public accessors.
    template <typename Listener, typename Executor>
    static utils::async::Task<common::TransferOutcome> run(UploadTestManager& manager, Mode mode,
                                                           std::function<void()> on_first_byte);

    utils::event_loop::QueuedTaskPool pool;
};

namespace {

template <typename Listener, typename Executor>
class PhaseRun final : public UploadTestManager::Phase {
public:
    using Holder = common::TaskHolder<TaskConfig, Executor>;
    using Thread = ThreadEventListener<Listener>;
    using Set = common::TaskSet<Holder, Thread>;

    // Keeps references to the servers, the engine data and the connection id, so all of them must
    // outlive the phase. The listener is declared before the task set, so it is destroyed after
    // the tasks' own listeners.
    PhaseRun(UploadTestManager& manager, const std::vector<web_service::Server>& servers,
             const core::EngineData& data, const common::ConnectionId& connection_id,
             zelto::EventLoopDelegate& loop)
        : Phase(loop),
          manager_(manager),
          servers_(servers),
          data_(data),
          connection_id_(connection_id),
          loop_(loop),
          listener(manager, loop, manager.events()) {}

    // Task i uses server i mod n. The error text of a URL that does not
    // parse or of a thread that cannot start.
    std::optional<std::string> createThreadsFrom(std::uint16_t i, std::uint64_t part_size) {
        // The server list must not be empty here, or the modulo divides by zero;
        // createTasksAndThreads checks that for the whole phase. With 3 servers, tasks 0 to 4 use
        // servers 0, 1, 2, 0 and 1.
        const web_service::Server& server = servers_[i % servers_.size()];
        auto url = network::Url::parse(server.uploadUrl);
        if (!url) {
            return url.error();
        }
        TaskConfig config;
        config.family = common::address_family_for(server.ipVersion);
        config.url = std::move(*url);
        config.connection_id = connection_id_;
        config.thread_index = i;
        config.app_platform = data_.info.app.appPlatform;
        config.app_id = data_.packageName;
        config.app_version = data_.info.app.appVersion;
        config.engine_version = data_.info.app.engineVersion;
        config.part_size = part_size;
        config.block_size = kBlockSize;
        // Every task points at the same payload, which is why it must stay unchanged while tasks
        // run.
        config.data_buffer = &manager_.payload();
        auto holder = std::make_unique<Holder>(std::move(config));
        // Taken before the holder is moved away. Moving the unique_ptr leaves the object at its
        // address, so the pointer stays valid as long as the holder lives.
        const TaskStats* stats = &holder->stats;
        auto thread_listener = std::make_unique<Thread>(
            listener, manager_.record().serversStats[i % servers_.size()], loop_, connection_id_);
        try {
            common::add_task(set, loop_, server.id, std::move(holder), std::move(thread_listener));
        } catch (const std::system_error& error) {
            return std::string(error.what());
        }
        // Registered only once the task was added, so a failed start leaves no pointer in what the
        // sampler reads.
        counters[server.id].push_back(stats);
        return std::nullopt;
    }

    // Stops at the first failure and leaves the tasks already started in the set; the caller has
    // to interrupt and join them.
    std::optional<std::string> createTasksAndThreads(std::uint8_t threads,
                                                     std::uint64_t part_size) {
        if (servers_.empty() || threads == 0) {
            return std::string("no transfer task to start");
        }
        for (std::uint16_t i = 0; i < threads; ++i) {
            if (auto error = createThreadsFrom(i, part_size)) {
                return error;
            }
        }
        return std::nullopt;
    }

    void create_threads(std::uint32_t count) override {
        logging::loggers::upload()->info("creating {} threads", count);
        // Read once, because the set grows inside the loop. Numbering goes on from the current
        // count: with 4 tasks, 3 servers and a count of 2, tasks 4 and 5 go to servers 1 and 2.
        const std::size_t first = set.size();
        // part_size() locks the manager's mutex, so the caller must have released it.
        const std::uint64_t part_size = manager_.part_size();
        for (std::size_t i = first; i < first + count; ++i) {
            // A failed creation drops its text; the next index is tried.
            static_cast<void>(createThreadsFrom(static_cast<std::uint16_t>(i), part_size));
        }
    }

    std::size_t task_count() const override { return set.size(); }

    UploadTestManager& manager_;
    const std::vector<web_service::Server>& servers_;
    const core::EngineData& data_;
    const common::ConnectionId& connection_id_;
    zelto::EventLoopDelegate& loop_;
    Listener listener;
    Set set;
    common::TaskCounters counters;
};

}  // namespace

template <typename Listener, typename Executor>
utils::async::Task<common::TransferOutcome> UploadTestManager::Phase::run(
    UploadTestManager& manager, Mode mode, std::function<void()> on_first_byte) {
    auto& log = *logging::loggers::upload();
    zelto::pimpl::TestSpeedUpload& record = manager.record();
    const std::uint8_t threads = manager.settings().threads.value;
    if (mode == Mode::Duration) {
        record.threads = threads;
    }
    zelto::EventLoopDelegate& loop = utils::event_loop::current_event_loop();
    // The tasks refer to members of this object, so every path out of the coroutine has to join
    // them first.
    PhaseRun<Listener, Executor> phase(manager, manager.run_state_.servers, manager.data_,
                                       manager.connection_id_, loop);

    std::optional<std::string> error;
    {
        // A started task may ask for its next part size at once. Holding the mutex makes it wait
        // until phase_ and the control's creation window are set. The size is passed in as
        // part_size_, since part_size() would lock again and deadlock.
        std::lock_guard lock(manager.mutex_);
        error = phase.createTasksAndThreads(threads, manager.part_size_);
        if (!error && mode == Mode::Duration) {
            // Set in duration mode only; in a file phase it stays null and requests for more tasks
            // do nothing.
            manager.phase_ = &phase;
            manager.control_.openThreadCreation(threads, UploadControl::Clock::now());
        }
    }
    // If the third of four tasks fails to start, two are already running and are joined here
    // before the phase is destroyed. phase_ was never set on this path.
    if (error) {
        common::interruptAllTasks(phase.set);
        co_await common::awaitAllTasks(phase.set);
        log.error("error creating tasks and threads: {}", *error);
        co_return common::TransferOutcome::Failed;
    }

    // Stands when the wait below is cancelled: sampling is skipped, but the cleanup further down
    // still runs.
    common::TransferOutcome result = common::TransferOutcome::Cancelled;
    const bool cancelled = co_await common::watchTransferPhases(
        phase.listener, record,
        {event::compact_index(zelto::ZeltoEventTestSpeedUploadStreamOpened),
         event::compact_index(zelto::ZeltoEventTestSpeedUploadThreadFirstByteSent)},
        on_first_byte, log);
    if (!cancelled) {
        // A duration phase passes the limit as default-made; a file phase fills in the configured
        // file size.
        common::FileTestLimit limit;
        if (mode == Mode::File) {
            limit = {true, true, manager.settings().fileSize.value};
        }
        const ResumeReason sampled = co_await common::startSampling(
            manager.settings().duration.value, manager.settings().slowStartPeriod.value, limit,
            common::SamplerTarget<zelto::pimpl::TestSpeedUpload>{
                record,
                manager.test(),
                manager.events_,
                {event::compact_index(zelto::ZeltoEventTestSpeedUploadSlowStartPeriod),
                 event::compact_index(zelto::ZeltoEventTestSpeedUploadRegularPeriod),
                 event::compact_index(zelto::ZeltoEventTestSpeedUploadNewSample)}},
            phase.counters, &manager, log);
        // Any reason other than Ok, an error included, is reported as Cancelled.
        result = sampled == ResumeReason::Ok ? common::TransferOutcome::Done
                                             : common::TransferOutcome::Cancelled;
    }
    {
        // From here on no task is added.
        std::lock_guard lock(manager.mutex_);
        // Cleared before the interrupt, because a task added after interruptAllTasks would miss it
        // and keep the join waiting.
        manager.phase_ = nullptr;
        manager.control_.closeThreadCreation();
    }

    common::interruptAllTasks(phase.set);
    log.info("all task interrupted");
    co_await common::awaitAllTasks(phase.set);
    // The listeners are read after the join, when no task can still change them.
    manager.connection_id_matched_ = common::all_ids_matched(phase.set.listeners);
    record.serverIdentifiers = common::buildServerIdentifiers(phase.set.listeners);
    log.info("test exited");
    co_return result;
}

UploadTestManager::UploadTestManager(utils::event_loop::AsyncContext* step, core::EngineData& data,
                                     test::RunState& run_state, event::EventManager& events,
                                     const std::string& payload)
    : AsyncContext(step),
      data_(data),
      run_state_(run_state),
      events_(events),
      payload_(payload),
      connection_id_(common::make_connection_id()),
      control_(control_settings(data, run_state.upload), UploadControl::Clock::now()) {
    zelto::pimpl::TestSpeed& speed = speed_part(data);
    // A whole new record, so no figure of an earlier upload phase remains. The per-server entries
    // follow the order of run_state.servers, and createThreadsFrom relies on that when it indexes
    // both with the same i mod n.
    speed.upload = zelto::pimpl::TestSpeedUpload{};
    speed.upload->serversStats = common::init_servers_stats(run_state.servers);
    part_size_ = initialPartSize(run_state.upload, settings().threads.value);
}

UploadTestManager::~UploadTestManager() = default;

utils::async::Task<common::TransferOutcome> UploadTestManager::run(
    Mode mode, std::function<void()> on_first_byte) {
    // Both modes run the same coroutine body and differ in the two types alone. This function is
    // no coroutine itself and returns the phase's task directly.
    if (mode == Mode::File) {
        return Phase::run<UploadFileEventListener, pimpl::OnceExecutor>(*this, mode,
                                                                        std::move(on_first_byte));
    }
    return Phase::run<UploadEventListener, pimpl::LoopExecutor>(*this, mode,
                                                                std::move(on_first_byte));
}

std::uint64_t UploadTestManager::part_size() const {
    std::lock_guard lock(mutex_);
    return part_size_;
}

// Holds until the next reply in a duration phase without a policy, when next_part_size()
// overwrites it with the control's global size.
void UploadTestManager::set_part_size(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    part_size_ = bytes;
}

void UploadTestManager::set_part_size_policy(PartSizePolicy policy) {
    std::lock_guard lock(mutex_);
    policy_ = std::move(policy);
}

std::uint64_t UploadTestManager::next_part_size(std::uint16_t status, std::int64_t elapsed_ms,
                                                std::uint64_t part_size) {
    std::lock_guard lock(mutex_);
    // A policy replaces the control entirely: part_size_ keeps its value and no tasks are
    // requested. It runs with the mutex held, so it must not call part_size(), thread_count() or
    // request_threads_creation().
    if (policy_) {
        return policy_(status, elapsed_ms, part_size);
    }
    const UploadControl::Decision decision =
        control_.adaptPartSize(status, elapsed_ms, part_size, UploadControl::Clock::now());
    // The asking task gets decision.partSize, while this value is for tasks created later. It is
    // stored before the post so that those tasks start with it.
    part_size_ = control_.globalPartSize();
    if (decision.newTasks > 0) {
        post_threads_creation(decision.newTasks);
    }
    return decision.partSize;
}

void UploadTestManager::request_threads_creation(std::uint32_t count) {
    std::lock_guard lock(mutex_);
    post_threads_creation(count);
}

void UploadTestManager::post_threads_creation(std::uint32_t count) {
    if (phase_ == nullptr) {
        return;
    }
    // The callback carries the phase pointer to compare it with phase_ when it runs. If the phase
    // has closed in the meantime, phase_ is null, the two differ and the pointer is never
    // followed.
    phase_->pool.post([this, phase = phase_, count] {
        std::unique_lock lock(mutex_);
        if (phase_ != phase) {
            return;
        }
        // Released first because create_threads() calls part_size(), which takes the same mutex.
        lock.unlock();
        phase->create_threads(count);
    });
}

// Gives 0 whenever phase_ is null, which includes the whole of a file phase, even though its tasks
// are running.
std::size_t UploadTestManager::thread_count() const {
    std::lock_guard lock(mutex_);
    return phase_ == nullptr ? 0 : phase_->task_count();
}

const zelto::pimpl::TestConfigSpeedUpload& UploadTestManager::settings() const {
    return data_.test->config.speed.upload;
}

// Checks the speed part on each call but not the upload record, which the constructor has put
// there.
zelto::pimpl::TestSpeedUpload& UploadTestManager::record() const {
    return *speed_part(data_).upload;
}

zelto::pimpl::Test& UploadTestManager::test() const {
    return *data_.test;
}

event::EventManager& UploadTestManager::events() const {
    return events_;
}

}  // namespace test_manager::upload
