/*
 * Runs the latency phase by handing one task to a worker thread and gathering its reports on the
 * engine loop. runLatencyTest resets the live record, builds the task's config, starts the worker,
 * then suspends until the result arrives and maps it to a LatencyOutcome. Meanwhile the listener,
 * called on the worker's thread, turns each report into a job for the manager's pool, so the live
 * record is written on the engine loop alone and needs no lock. The manager holds the config, slot
 * and statistics that the worker uses, so it must outlive the wait.
 */
#include "engine/tests/speed/latency/latency_test_manager.h"

#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/threads/worker_thread.h"
#include "engine/tests/speed/transfer/server_statistics.h"
#include "engine/tests/speed/transfer/task_config.h"

namespace test_manager::latency {

namespace {

using utils::event_loop::ResumeReason;

// The task's reports, made on its thread, carried to the engine loop.
class EventListener final : public EventDelegate {
public:
    explicit EventListener(LatencyTestManager& manager) : manager_(manager) {}

    void on_sample(const common::Headers& headers, std::int64_t latency_us) override {
        // The strings are copied into the job because it runs later on another thread, when the
        // headers may be gone. The lambda is mutable so that it can move its copies on.
        manager_.post([manager = &manager_, server = headers.server,
                       identifier = headers.server_identifier, latency_us]() mutable {
            manager->recordSample(std::move(server), std::move(identifier), latency_us);
        });
    }
    void on_sample_error() override {
        // A failed request adds no sample, so the progress stays where it was.
        manager_.post([manager = &manager_] { manager->reportSampleError(); });
    }
    void on_sample_timeout() override {
        // A timeout is stored as a sample of latency 0 with its own status, so it advances the
        // progress like an answered one.
        manager_.post(
            [manager = &manager_] { manager->appendLatencySample(0, zelto::TestStatusTimeout); });
    }

private:
    LatencyTestManager& manager_;
};

// Needs a live test: value() throws when data.test is empty.
zelto::pimpl::TestSpeedLatency& resetLatencyRecord(
    core::EngineData& data, const std::vector<web_service::Server>& servers) {
    auto& speed = data.test.value().speed;
    // The speed result is created only when absent, so whatever else it already holds is kept.
    if (!speed) {
        speed.emplace();
    }
    // emplace drops the record of an earlier run, and with it any reference still held to it.
    auto& record = speed->latency.emplace();
    for (const auto& server : servers) {
        zelto::pimpl::TestServerLatencyStats stats;
        stats.server = common::to_info_server(server);
        // Entries keep the order of the servers, so serversStats.front() belongs to
        // servers.front(), the one that is measured.
        record.serversStats.push_back(std::move(stats));
    }
    return record;
}

}  // namespace

// The pool is tied to the loop that is current here; constructed on another thread, the manager
// would send the worker's reports to the wrong loop.
LatencyTestManager::LatencyTestManager(utils::event_loop::AsyncContext* parent,
                                       event::EventManager& events, core::EngineData& data)
    : AsyncContext(parent),
      events_(events),
      data_(data),
      pool_(&utils::event_loop::current_event_loop()) {}

LatencyTestManager::~LatencyTestManager() = default;

void LatencyTestManager::cancel(ResumeReason reason) {
    // There is no slot before the first run gets as far as making one; runLatencyTest's own check
    // of the interrupt reason covers that time.
    if (slot_) {
        slot_->request_stop();
    }
    AsyncContext::cancel(reason);
}

void LatencyTestManager::post(std::move_only_function<void()> job) {
    pool_.post(std::move(job));
}

void LatencyTestManager::recordSample(std::optional<std::string> server,
                                      std::optional<std::string> serverIdentifier,
                                      std::int64_t latencyUs) {
    // Each value() throws if the record does not exist, so resetLatencyRecord must have run before
    // any report arrives.
    auto& record = data_.test.value().speed.value().latency.value();
    if (server && !record.serversStats.empty()) {
        record.serversStats.front().tag = std::move(*server);
    }
    if (serverIdentifier) {
        // The whole list is replaced, so it holds the latest identifier; a reply without one
        // leaves the previous in place.
        record.serverIdentifiers = {std::move(*serverIdentifier)};
    }
    appendLatencySample(latencyUs, zelto::TestStatusOk);
}

void LatencyTestManager::appendLatencySample(std::int64_t latencyUs, zelto::TestStatusType status) {
    auto& record = data_.test.value().speed.value().latency.value();
    zelto::pimpl::TestLatencySample sample;
    sample.status = status;
    // The sample is not in the list yet, hence the + 1: with 10 samples configured the step is 10,
    // and the third sample gets (2 + 1) * 10 = 30.
    sample.progress = static_cast<double>(record.samples.size() + 1) * progressStep_;
    // Microseconds become milliseconds with the fraction kept: 12345 gives 12.345.
    sample.latency = static_cast<double>(latencyUs) / 1000.0;
    record.samples.push_back(sample);
    if (!record.serversStats.empty()) {
        record.serversStats.front().samples.push_back(sample);
    }
    // The event carries just its index, so the sample must be stored before it is announced.
    events_.emit(event::compact_index(zelto::ZeltoEventTestSpeedLatencyNewSample));
}

void LatencyTestManager::reportSampleError() {
    events_.emit(event::compact_index(zelto::ZeltoEventTestSpeedLatencyError));
}

utils::async::Task<LatencyOutcome> runLatencyTest(LatencyTestManager& manager,
                                                  const std::vector<web_service::Server>& servers,
                                                  LatencyExtras extras) {
    core::EngineData& data = manager.data_;
    // Comes before every early return, so that a run that measures nothing does not show the
    // samples of the one before.
    resetLatencyRecord(data, servers);
    // The task is stopped through the manager's cancel; an interrupt that came
    // before the task exists must not let it run all its samples.
    if (manager.interrupt_reason()) {
        co_return LatencyOutcome::Interrupted;
    }
    if (servers.empty()) {
        co_return LatencyOutcome::NoTask;
    }

    const web_service::Server& server = servers.front();
    auto url = network::Url::parse(server.latencyUrl);
    if (!url) {
        co_return LatencyOutcome::NoTask;
    }
    const auto& latencySettings = data.test->config.speed.latency;
    TaskConfig config;
    config.url = std::move(*url);
    config.family = common::address_family_for(server.ipVersion);
    config.thread_index = 0;
    config.app_platform = data.info.app.appPlatform;
    config.app_id = data.packageName;
    config.app_version = data.info.app.appVersion;
    config.engine_version = data.info.app.engineVersion;
    config.samples = latencySettings.samples.value;
    config.samples_interval = latencySettings.samplesInterval.value;
    config.samples_timeout = latencySettings.samplesTimeout.value;
    config.tas_threshold = extras.tas_threshold;
    config.minimal_window = extras.minimal_window;

    // Must be set before the worker starts, as appendLatencySample multiplies by it; 20 samples
    // give steps of 5.
    manager.progressStep_ = 100.0 / static_cast<double>(config.samples);
    // A new slot per run, so that a stop requested for an earlier run does
    // not stop this one.
    manager.config_ = std::move(config);
    manager.slot_ = std::make_unique<LatencyTestManager::Slot>();

    using Worker = utils::event_loop::WorkerThread<ResumeReason>;
    std::unique_ptr<Worker> worker;
    try {
        // The worker gets plain pointers into the manager, so neither slot_ nor config_ may be
        // replaced until the wait below has ended.
        worker = Worker::start(
            utils::event_loop::current_event_loop(),
            [&manager, slot = manager.slot_.get(), taskConfig = &*manager.config_] {
                EventListener listener(manager);
                const std::int32_t result =
                    utils::event_loop::run_executor(*slot, *taskConfig, manager.stats_, listener);
                return static_cast<ResumeReason>(result);
            },
            &manager);
    } catch (const std::system_error&) {
        // std::system_error is how a thread that cannot be created shows up; there is nothing to
        // wait for then.
        co_return LatencyOutcome::NoTask;
    }
    // Suspending here leaves the engine loop free to run the posted reports while the task is
    // still sampling.
    const ResumeReason reason = co_await utils::event_loop::joinWorkerThread(worker);
    worker.reset();
    switch (reason) {
        case ResumeReason::Ok:
            co_return LatencyOutcome::Done;
        case ResumeReason::Interrupted:
            co_return LatencyOutcome::Interrupted;
        case ResumeReason::NoResult:
            co_return LatencyOutcome::NoResult;
        // Any other result of the task counts as a failure and looks to the caller like a missing
        // server.
        default:
            co_return LatencyOutcome::NoTask;
    }
}

}  // namespace test_manager::latency
