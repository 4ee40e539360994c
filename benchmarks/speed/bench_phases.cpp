/*
 * Runs the engine's download, upload and latency managers one phase at a time on the caller's
 * event loop, and turns what they recorded into reports and printable lines. Each run function
 * builds its own engine data, settings and servers, so no setting or record passes from one phase
 * to the next. drive() then turns the loop until the manager's coroutine yields an outcome. The
 * figures come from two sources: the record the manager leaves in the engine data, and the wall
 * time, CPU time and thread count measured around the run.
 */
#include "bench_phases.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/results/run_latency_statistics.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/utils/random.h"
#include "engine/tests/run/run_state.h"
#include "engine/tests/speed/download/download_test_manager.h"
#include "engine/tests/speed/latency/latency_test_manager.h"
#include "engine/tests/speed/upload/upload_test_manager.h"
#include "process_cpu.h"

namespace zelto_bench {

namespace {

using Clock = std::chrono::steady_clock;

// A live test with a speed part, as the engine holds one while a run goes on.
core::EngineData engine_data() {
    core::EngineData data;
    data.packageName = "zelto.bench";
    data.info.app.appPlatform = "linux";
    data.info.app.appVersion = "1.0.0";
    data.info.app.engineVersion = "0.0.0.0";
    // The run functions write their settings into `test` and read the records from `test->speed`,
    // so both must exist before a manager is made. `speed` lies inside `test`, hence the order.
    data.test.emplace();
    data.test->speed.emplace();
    return data;
}

web_service::Server server(std::uint32_t id) {
    web_service::Server entry;
    entry.id = id;
    entry.name = fmt::format("bench {}", id);
    entry.ipVersion = 4;
    return entry;
}

// Starts the phase with `start` and runs `loop` until the phase yields. Past
// `deadline` `cancel` is called once (the phase then ends as when
// interrupted); the wake-up timer only lets the loop notice the deadline.
template <typename T, typename Cancel>
std::optional<T> drive(zelto::DefaultEventLoop& loop, std::function<utils::async::Task<T>()> start,
                       Clock::duration deadline, Cancel cancel) {
    std::optional<T> result;
    // The coroutine reaches `result` and `start` through this lambda's captures, so the lambda
    // needs a name that lives until the loop below is done. Calling a temporary lambda would leave
    // the captures dangling once the coroutine suspends.
    auto body = [&]() -> utils::async::Task<void> { result = co_await start(); };
    zelto::Timer wake(std::chrono::milliseconds(500), false);
    wake.start();
    auto task = body();
    const auto end = Clock::now() + deadline;
    bool cancelled = false;
    // Only a result ends the loop, so after `cancel` it keeps turning to let the phase wind down
    // and report. The deadline is looked at between turns, which means the cancel can come
    // somewhat after it.
    while (!result) {
        if (!cancelled && Clock::now() > end) {
            cancelled = true;
            cancel();
        }
        loop.runOnce();
    }
    return result;
}

// The extra minute leaves room for what the duration does not include, such as connecting and the
// slow start. With the default 10,000 ms the cancel comes after 70 s.
Clock::duration watchdog(const BenchOptions& options) {
    return std::chrono::milliseconds(options.duration_ms) + std::chrono::seconds(60);
}

// A template because it is used with both the download and the upload record, which share these
// field names. Rates are divided by 1e6, so 250,000,000 is reported as 250. `seconds` is the
// caller's wall time, while `sampled_ms` is the duration the record itself holds.
template <typename Record>
TransferReport transfer_report(const Record& record, std::int32_t result, double seconds,
                               double cpu_seconds) {
    TransferReport report;
    report.result = result;
    report.bytes = record.bytesTransferred;
    report.seconds = seconds;
    report.mbps = record.averageExcludingSlowStart / 1e6;
    report.mbps_including_slow_start = record.averageIncludingSlowStart / 1e6;
    report.peak_mbps = record.peak / 1e6;
    report.sampled_ms = record.duration;
    report.threads = record.threads;
    report.cpu_seconds = cpu_seconds;
    return report;
}

// One measurement server per URL, the URL set by `field` (download or upload).
std::vector<web_service::Server> servers_for(const std::vector<std::string>& urls,
                                             std::string web_service::Server::*field) {
    std::vector<web_service::Server> servers;
    for (const auto& url : urls) {
        // Ids count from 1 in the order of the URLs: the list is still empty for the first one, so
        // its size plus one gives 1.
        servers.push_back(server(static_cast<std::uint32_t>(servers.size() + 1)));
        servers.back().*field = url;
    }
    return servers;
}

// Runs one transfer phase of `manager` to its end (or the watchdog) and
// reports the record `phase_of` returns once it is done.
// `slow_start_ms` is the phase's: it is due to end that long after its
// duration.
template <typename Manager, typename Mode, typename PhaseOf>
TransferReport measure_transfer(zelto::DefaultEventLoop& loop, const BenchOptions& options,
                                std::uint32_t slow_start_ms, Manager& manager, Mode mode,
                                const PhaseOf& phase_of) {
    // The baselines are taken after the manager was constructed, so what its constructor did is
    // left out of the figures.
    const std::int64_t threads_before = process_thread_count();
    const double cpu_before = process_cpu_seconds();
    const auto started = Clock::now();
    const auto result = drive<test_manager::common::TransferOutcome>(
        loop, [&] { return manager.run(mode); }, watchdog(options),
        [&] { manager.cancel(utils::event_loop::ResumeReason::Interrupted); });
    const std::chrono::duration<double> wall = Clock::now() - started;
    // `phase_of` is a callback so that the record is fetched only now: engine_data() does not
    // create it, and it has to be there by the time the callback dereferences it.
    TransferReport report =
        transfer_report(phase_of(), result ? static_cast<std::int32_t>(*result) : -1, wall.count(),
                        process_cpu_seconds() - cpu_before);
    // For example, 10,000 ms with a slow start of 1500 ms is due at 11.5 s. Comparing this with
    // `seconds` shows how late the phase ended.
    report.due_seconds = static_cast<double>(options.duration_ms + slow_start_ms) / 1000.0;
    // The manager still exists here, so threads it keeps until its destruction count as left over.
    // Zero means the process has as many threads as before the run.
    report.threads_left = process_thread_count() - threads_before;
    return report;
}

}  // namespace

TransferReport run_download(zelto::DefaultEventLoop& loop, const BenchOptions& options) {
    core::EngineData data = engine_data();
    auto& settings = data.test->config.speed.download;
    settings.duration.value = options.duration_ms;
    settings.slowStartPeriod.value = options.download_slow_start_ms;
    settings.threads.fix(options.threads);
    test::RunState run_state;
    run_state.servers = servers_for(options.download_urls, &web_service::Server::downloadUrl);
    event::EventManager events;

    // Declared after the data, run state and events it is given, so it is destroyed before them.
    // Keep that order when adding objects it uses.
    test_manager::download::DownloadTestManager manager(nullptr, data, run_state, events);
    return measure_transfer(loop, options, options.download_slow_start_ms, manager,
                            test_manager::download::Mode::Duration,
                            [&] { return *data.test->speed->download; });
}

TransferReport run_upload(zelto::DefaultEventLoop& loop, const BenchOptions& options) {
    core::EngineData data = engine_data();
    auto& settings = data.test->config.speed.upload;
    settings.duration.value = options.duration_ms;
    settings.slowStartPeriod.value = options.upload_slow_start_ms;
    // Fixed, so the control never adds tasks: the count is what is compared.
    settings.threads.fix(options.threads);
    test::RunState run_state;
    run_state.upload.maxBlockSize = options.max_block_size;
    run_state.upload.randomBufferSize = options.random_buffer_size;
    // Zero is passed on as it is and leaves the first part's size to the engine.
    run_state.upload.globalPartSize = static_cast<std::int64_t>(options.part_size);
    run_state.servers = servers_for(options.upload_urls, &web_service::Server::uploadUrl);
    event::EventManager events;
    // The payload the upload data generation step makes.
    const std::string payload = utils::random_string(options.random_buffer_size);

    // The payload is generated before measure_transfer() takes its baselines, so making it adds
    // nothing to the phase's wall or CPU time. It also has to outlive the manager, which the order
    // of declaration ensures.
    test_manager::upload::UploadTestManager manager(nullptr, data, run_state, events, payload);
    return measure_transfer(loop, options, options.upload_slow_start_ms, manager,
                            test_manager::upload::Mode::Duration,
                            [&] { return *data.test->speed->upload; });
}

LatencyReport run_latency(zelto::DefaultEventLoop& loop, const BenchOptions& options) {
    core::EngineData data = engine_data();
    auto& settings = data.test->config.speed.latency;
    settings.samples.value = options.latency_samples;
    settings.samplesInterval.value = options.latency_interval_ms;
    std::vector<web_service::Server> servers;
    servers.push_back(server(1));
    servers.front().latencyUrl = options.latency_url.value_or("");
    event::EventManager events;
    utils::event_loop::AsyncContext step;

    test_manager::latency::LatencyTestManager manager(&step, events, data);
    const double cpu_before = process_cpu_seconds();
    // The deadline allows for every sample running into its timeout, plus 10 s. With 20 samples 10
    // ms apart and a timeout of, say, 1000 ms, that is 20 * 1010 ms + 10 s = 30.2 s.
    const auto result = drive<test_manager::latency::LatencyOutcome>(
        loop, [&] { return test_manager::latency::runLatencyTest(manager, servers, {}); },
        std::chrono::milliseconds(options.latency_samples *
                                  (options.latency_interval_ms + settings.samplesTimeout.value)) +
            std::chrono::seconds(10),
        [&] { manager.cancel(utils::event_loop::ResumeReason::Interrupted); });

    LatencyReport report;
    report.result = static_cast<std::int32_t>(
        result.value_or(test_manager::latency::LatencyOutcome::Interrupted));
    // Read before the statistics are computed, so their cost is not charged to the phase.
    report.cpu_seconds = process_cpu_seconds() - cpu_before;
    auto& record = data.test->speed->latency.value();
    report.samples = record.samples.size();
    // Every sample's latency is listed, answered or not. If 2 of 20 samples lack the OK status,
    // `answered` is 18 but `samples_ms` still has 20 entries.
    for (const auto& sample : record.samples) {
        report.answered += sample.status == zelto::TestStatusOk ? 1 : 0;
        report.samples_ms.push_back(sample.latency);
    }
    // Must come before the four figures below are read. `record` is a reference into the same
    // data, so it shows what this call writes there.
    test_manager::latency::computeStatistics(*data.test, false);
    report.average_ms = record.average;
    report.minimum_ms = record.minimum;
    report.median_ms = record.median;
    report.jitter_ms = record.jitter;
    return report;
}

std::string format_line(const std::string& phase, const BenchOptions& options,
                        const TransferReport& report) {
    // Decimal gigabytes: 2,500,000,000 bytes at 1.5 s of CPU time give 0.6 s per GB. A phase that
    // moved no bytes prints 0 instead of dividing by zero.
    const double gigabytes = static_cast<double>(report.bytes) / 1e9;
    return fmt::format(
        "phase={} label={} threads={} result={} bytes={} seconds={:.3f} due_s={:.3f} "
        "sampled_ms={} mbps={:.2f} mbps_incl={:.2f} peak_mbps={:.2f} cpu_s={:.3f} "
        "cpu_s_per_gb={:.3f} threads_left={}",
        phase, options.label.empty() ? "-" : options.label, report.threads, report.result,
        report.bytes, report.seconds, report.due_seconds, report.sampled_ms, report.mbps,
        report.mbps_including_slow_start, report.peak_mbps, report.cpu_seconds,
        gigabytes > 0 ? report.cpu_seconds / gigabytes : 0.0, report.threads_left);
}

// An empty label is printed as `-`, so the field always has a value. The precision given for
// `samples_ms` applies to each joined element: 1.2 and 3.4 become `1.200,3.400`.
std::string format_line(const BenchOptions& options, const LatencyReport& report) {
    return fmt::format(
        "phase=latency label={} result={} samples={} answered={} avg_ms={:.3f} min_ms={:.3f} "
        "median_ms={:.3f} jitter_ms={:.3f} cpu_s={:.3f} samples_ms={:.3f}",
        options.label.empty() ? "-" : options.label, report.result, report.samples, report.answered,
        report.average_ms, report.minimum_ms, report.median_ms, report.jitter_ms,
        report.cpu_seconds, fmt::join(report.samples_ms, ","));
}

}  // namespace zelto_bench
