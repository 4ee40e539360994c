// The web player's events on the live stream records.
#include "engine/tests/web_stream/player_events.h"

#include <algorithm>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_index.h"
#include "engine/runtime/events/event_properties.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::web_stream {

namespace {

using utils::event_loop::ResumeReason;

constexpr int kIgnoredEvent = 36100;  // the fetch the page itself reports
// The ids of the stream test's events, the only ones a page speaks for.
constexpr int kFirstStreamEvent = 36000;
constexpr int kLastStreamEvent = 36999;

// Compares table indexes, not the page's numbers, so the id must have gone through event_index
// first. The set-config phase is not listed because onSetConfig switches to it itself.
bool is_phase_event(event::EventId id) {
    return id == event::compact_index(zelto::ZeltoEventTestStreamAnalyze) ||
           id == event::compact_index(zelto::ZeltoEventTestStreamStats) ||
           id == event::compact_index(zelto::ZeltoEventTestStreamFetchMpd) ||
           id == event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpd);
}

}  // namespace

// Does no more than store the pointers: PlayerContext passes itself as the run while it is still
// being constructed.
PlayerEvents::PlayerEvents(PlayerTargets targets, utils::event_loop::AsyncContext* run)
    : targets_(targets), run_(run) {}

void PlayerEvents::onEvent(int id) {
    if (id == kIgnoredEvent) {
        return;
    }
    // Any script of the page can send messages: an id of another family (an
    // engine stop, a quit, a cancel) must not act on the engine, so it counts
    // as an id the table does not know.
    const bool stream_event = id >= kFirstStreamEvent && id <= kLastStreamEvent;
    const event::EventId index =
        stream_event ? event::event_index(id) : event::compact_index(zelto::ZeltoEventNone);
    // The switch comes before the emit, so whatever reads the test's step or the phase slot during
    // the emit finds the new phase.
    if (is_phase_event(index)) {
        switchStep(index);
    }
    // The event's own table row decides whether it is a failure; with status none or ok it is
    // emitted and the run goes on.
    const zelto::TestStatusType failure = event::Event(index).properties.part_status;
    if (failure == zelto::TestStatusNone || failure == zelto::TestStatusOk) {
        targets_.events->emit(index);
        return;
    }
    auto& samples = targets_.stream->samples;
    // A failure can come before the first stream info, when there is no sample to mark; it is
    // still emitted and still ends the run.
    if (!samples.empty()) {
        samples.back().status = failure;
    }
    targets_.events->emit(index);
    // Last, because the cancel may end the run; by now the sample is marked and the event is out.
    run_->cancel(ResumeReason::Error);
}

void PlayerEvents::onSetConfig(const std::optional<SetConfigEvent>& config) {
    if (config) {
        targets_.settings->durationLimit.value = static_cast<std::uint32_t>(config->durationLimit);
    }
    constexpr event::EventId phase = event::compact_index(zelto::ZeltoEventTestStreamSetConfig);
    switchStep(phase);
    targets_.events->emit(phase);
}

void PlayerEvents::onStreamInfoUpdate(const std::optional<StreamInfo>& info) {
    if (info) {
        // The new sample is filled in place at the end of the live list, where a later failure in
        // onEvent finds it through back().
        zelto::pimpl::TestStreamSample& sample = targets_.stream->samples.emplace_back();
        // Stays at none until onNewSample replaces the sample or a failing event marks it.
        sample.status = zelto::TestStatusNone;
        sample.serverHost = info->host;
        // The height doubles as the key by which onNewSample finds this sample: a 1920 by 1080
        // stream is stored under 1080.
        sample.resolution = info->height;
        sample.width = info->width;
        sample.height = info->height;
        sample.fps = info->fps;
        sample.codec = info->codec;
        sample.codecId = info->codecId;
    }
    targets_.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoStreamInfoUpdate));
}

void PlayerEvents::onProgressUpdate(const std::optional<ProgressUpdate>& update) {
    if (update) {
        zelto::pimpl::TestStream& stream = *targets_.stream;
        stream.globalProgress = update->globalProgress;
        stream.currentPlayingProgress = update->currentPlayingProgress;
        stream.currentLoadingProgress = update->currentLoadingProgress;
        // The page sends a running total, so the test's count grows by the difference: after 1000,
        // a report of 1500 adds 500. The stream's own count must be overwritten after this line,
        // or the difference would be 0.
        targets_.test->globalBytesTransferred += update->bytesTransferred - stream.bytesTransferred;
        stream.bytesTransferred = update->bytesTransferred;
        targets_.settings->durationLimit.value = static_cast<std::uint32_t>(update->durationLimit);
    }
    targets_.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoProgressUpdate));
}

void PlayerEvents::onNewSample(const std::optional<zelto::pimpl::TestStreamSample>& sample) {
    if (sample) {
        zelto::pimpl::TestStream& stream = *targets_.stream;
        // A sample with another status still takes its place in the list below but leaves both
        // byte counts alone.
        if (sample->status == zelto::TestStatusOk) {
            targets_.test->globalBytesTransferred +=
                sample->bytesTransferred - stream.bytesTransferred;
            // Becomes the base for the next difference, so bytes counted here are not added again
            // by a later progress update.
            stream.bytesTransferred = sample->bytesTransferred;
        }
        // A match is overwritten as a whole, including the host, size and codec that
        // onStreamInfoUpdate filled in; what the page leaves out of the sample's data ends up at
        // its default.
        auto same = std::ranges::find(stream.samples, sample->resolution,
                                      &zelto::pimpl::TestStreamSample::resolution);
        if (same != stream.samples.end()) {
            *same = *sample;
        } else {
            // The measurement is kept even though no stream info announced it.
            logging::loggers::step()->warn(
                "no stream info update emitted for sample at resolution {}", sample->resolution);
            stream.samples.push_back(*sample);
        }
    }
    targets_.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoNewSample));
}

void PlayerEvents::onTimeBeforeNextResolution(const std::optional<WaitEvent>& wait) {
    // Unreadable data does not keep the earlier countdown here; it sets 0.
    targets_.stream->timeBeforeNextResolution = static_cast<std::uint32_t>(wait ? wait->wait : 0);
    targets_.events->emit(
        event::compact_index(zelto::ZeltoEventTestStreamTimeBeforeNextResolutionUpdate));
}

void PlayerEvents::onStatsReady(const std::optional<zelto::pimpl::TestStream>& stats) {
    logging::loggers::step()->info("stream finished...");
    zelto::pimpl::TestStream& stream = *targets_.stream;
    // The progress is completed and emitted before the statistics are looked at, so this happens
    // even when they could not be read.
    stream.globalProgress = 100.0;
    stream.currentPlayingProgress = 100.0;
    stream.currentLoadingProgress = 100.0;
    targets_.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoProgressUpdate));
    // Three figures are taken over; the samples in the page's statistics are not, and the list
    // collected during the run stays.
    if (stats) {
        stream.status = stats->status;
        stream.performanceRateAverage = stats->performanceRateAverage;
        stream.bytesTransferred = stats->bytesTransferred;
    } else {
        // Statistics that did not arrive must not pass for a measured part.
        stream.status = zelto::TestStatusError;
    }
    targets_.events->emit(event::compact_index(zelto::ZeltoEventTestStreamStatsReady));
    // A cancel is also the normal end of the run; the reason Ok tells it from the failure in
    // onEvent.
    run_->cancel(ResumeReason::Ok);
}

void PlayerEvents::switchStep(event::EventId phase) {
    const event::EventDefinition& row = event::event_record(phase);
    logging::loggers::step()->info("js switching to step {}", row.name);
    // The test gets the public code and the phase slot the table index: two numberings of one
    // event, which must be set together.
    targets_.test->step = row.public_code;
    *targets_.phase = phase;
}

}  // namespace test_manager::web_stream
