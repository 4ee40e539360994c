// The throughput sampler of a transfer phase: every 100 ms it reads the
// tasks' counters, appends a sample to the phase's record and to the record
// of each server, updates the averages and the peak, and emits the events
// of the slow-start period, the regular period and every sample. It ends
// when the slow-start period plus the duration have passed, in a file test
// as soon as the whole file was transferred, or with 1 when `owner` (the
// phase's manager) is cancelled.
#pragma once

#include <spdlog/logger.h>

#include <chrono>
#include <cstdint>

#include "engine/api/test/test_data.h"
#include "engine/api/test_status_type.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/speed/transfer/sampler_state.h"

namespace test_manager::common {

inline constexpr std::chrono::milliseconds kSamplePeriod{100};

struct SamplerEvents {
    event::EventId slow_start;
    event::EventId regular;
    event::EventId new_sample;
};

// What the sampler writes into, all on the engine loop. `Record` is the
// phase's TestSpeedDownload or TestSpeedUpload.
template <typename Record>
struct SamplerTarget {
    Record& record;
    zelto::pimpl::Test& test;
    event::EventManager& events;
    SamplerEvents ids;
};

// Whether to wait for another tick; sets the end flags otherwise.
bool shouldContinueTransfer(SamplerFigures& figures);

template <typename Record>
utils::async::Task<utils::event_loop::ResumeReason> sampleLoop(
    SamplerFigures& figures, SamplerTarget<Record> target, const TaskCounters& tasks,
    utils::event_loop::AsyncContext* owner) {
    using utils::event_loop::ResumeReason;
    auto& log = *logging::loggers::sampler();
    std::uint32_t ticks = 0;
    std::uint64_t first_sample_time = 0;
    std::uint64_t regular_start_time = 0;
    std::uint64_t tick_before_regular = 0;
    utils::event_loop::AsyncRepeatTimer timer(kSamplePeriod, owner);
    const auto start = std::chrono::steady_clock::now();

    target.events.emit(figures.slowStartPending ? target.ids.slow_start : target.ids.regular);
    while (shouldContinueTransfer(figures)) {
        if (co_await timer == ResumeReason::Interrupted) {
            log.debug("cancelled in sample timeout");
            co_return ResumeReason::Interrupted;
        }
        const std::uint64_t previous = figures.elapsed;
        figures.elapsed =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
        if (ticks == 0) {
            first_sample_time = figures.elapsed;
        }
        figures.inSlowStart = figures.elapsed <= figures.slowStartPeriod;
        const bool left_slow_start = figures.inSlowStart != figures.slowStartPending;
        if (left_slow_start) {
            target.events.emit(target.ids.regular);
            log.info("exiting slow start at {}", figures.elapsed);
            figures.slowStartPending = false;
        }
        if (left_slow_start || (!figures.inSlowStart && ticks == 0)) {
            log.info("entering regular period");
            regular_start_time = figures.elapsed;
            tick_before_regular = previous;
        }
        figures.sinceFirstSample = figures.elapsed - first_sample_time;
        if (!figures.inSlowStart) {
            figures.sinceRegularStart = figures.elapsed - regular_start_time;
            figures.sinceLastSlowStartTick = figures.elapsed - tick_before_regular;
        }
        if (figures.inSlowStart || left_slow_start) {
            target.record.slowStartDuration = static_cast<std::uint32_t>(figures.sinceFirstSample);
        } else {
            target.record.duration = static_cast<std::uint32_t>(figures.sinceFirstSample -
                                                                target.record.slowStartDuration);
        }

        const CounterSnapshot snapshot = collectTaskStats(tasks);
        const CounterTotals totals = sum_snapshot(snapshot);
        const std::uint64_t delta = totals.wire - figures.averages.wireBytes;
        figures.updateAverages(totals, delta, figures.averages);
        target.test.globalBytesTransferred += delta;
        target.record.bytesTransferred = figures.averages.wireBytes;
        target.record.averageIncludingSlowStart = figures.averages.averageIncludingSlowStart;
        target.record.averageExcludingSlowStart = figures.averages.averageExcludingSlowStart;
        const std::uint64_t tick_ms = figures.elapsed - previous;
        target.record.samples.push_back(
            figures.buildSample(delta, totals, tick_ms, target.record.samples));
        figures.updatePeak(target.record.peak, target.record.samples);
        figures.updateServerStats(tick_ms, snapshot, target.record.serversStats);
        target.events.emit(target.ids.new_sample);
        ++ticks;
    }
    co_return ResumeReason::Ok;
}

// Start of sampling: logs the start line on `log`, runs the loop, and in a
// file test that ran out of time marks the speed part timed out.
template <typename Record>
utils::async::Task<utils::event_loop::ResumeReason> startSampling(
    std::uint32_t duration, std::uint16_t slow_start_period, FileTestLimit limit,
    SamplerTarget<Record> target, const TaskCounters& tasks, utils::event_loop::AsyncContext* owner,
    spdlog::logger& log) {
    SamplerFigures figures(duration, slow_start_period, limit, tasks);
    log.info(limit.endOnFullContent ? "start sampling file test" : "start sampling");
    const utils::event_loop::ResumeReason result =
        co_await sampleLoop(figures, target, tasks, owner);
    if (limit.endOnFullContent && figures.timeLimitReached && !figures.contentFullyTransferred &&
        target.test.speed) {
        target.test.speed->status = zelto::TestStatusTimeout;
    }
    co_return result;
}

}  // namespace test_manager::common
