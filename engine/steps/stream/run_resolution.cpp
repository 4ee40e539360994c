/*
 * Plays one resolution and turns the reason the player stopped into a sample status, events and a
 * decision about the remaining resolutions. The player comes in as a callable; nativePlayer builds
 * the real one, which makes a new StreamTestManager for each call. Sample and test are filled in
 * place, and the events go out only after the fields they report are set.
 */
#include "engine/steps/stream/run_resolution.h"

#include <utility>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/common/test_status_helpers.h"
#include "engine/tests/stream/stream_test_manager.h"

namespace test_manager::stream {

namespace {

using utils::event_loop::ResumeReason;

// A coroutine of its own so that the player lives in its frame until playing ends.
utils::async::Task<ResumeReason> play_natively(event::EventManager& events,
                                               zelto::pimpl::Test& test,
                                               const test::ViewFactory& views,
                                               utils::event_loop::AsyncContext* parent,
                                               std::string url, std::chrono::milliseconds limit,
                                               zelto::pimpl::TestStreamSample& sample) {
    StreamTestManager player(events, test, parent);
    co_return co_await player.run(std::move(url), limit, false, sample, views);
}

// A run never leaves its sample at 1000: that status cannot be sent.
zelto::TestStatusType sample_status_of(ResumeReason reason) {
    const zelto::TestStatusType status = status_from_resume_reason(reason);
    return status == zelto::TestStatusNone ? zelto::TestStatusError : status;
}

}  // namespace

PlayStream nativePlayer(event::EventManager& events, zelto::pimpl::Test& test,
                        test::ViewFactory views) {
    // The callable owns `views` and the task only refers to it, so the callable must outlive every
    // task it returns.
    return [&events, &test, views = std::move(views)](
               utils::event_loop::AsyncContext* parent, std::string url,
               std::chrono::milliseconds limit, zelto::pimpl::TestStreamSample& sample) {
        return play_natively(events, test, views, parent, std::move(url), limit, sample);
    };
}

utils::async::Task<ResolutionOutcome> runResolution(const ResolutionRun& run,
                                                    zelto::pimpl::TestStreamSample& sample,
                                                    const network::Url& url) {
    zelto::pimpl::Test& test = *run.test;
    // Set before playing, so a failed sample names its host too.
    sample.serverHost = std::string(url.host());
    run.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoStart));

    const std::chrono::milliseconds open_limit(test.config.stream.preloadingTimeout.value);
    const ResumeReason reason = co_await (*run.play)(run.step, url.text(), open_limit, sample);

    sample.status = sample_status_of(reason);
    // Goes by the mapped status, so a reason without a status of its own marks the stream part as
    // well; the error event below goes by the reason alone.
    if (sample.status == zelto::TestStatusError) {
        test.stream->status = zelto::TestStatusError;
    }
    if (reason == ResumeReason::Error) {
        run.events->emit(event::compact_index(zelto::ZeltoEventTestStreamError));
    }
    run.events->emit(event::compact_index(zelto::ZeltoEventTestStreamVideoNewSample));

    // Checked after the sample event, so an interrupted sample is still reported.
    if (reason == ResumeReason::Interrupted) {
        co_return ResolutionOutcome::Stop;
    }
    const double limit = test.config.stream.skipPerformanceLimit.value;
    // With limit 1.5, a played rate of 1.2 skips the rest and 1.5 continues. A run that did not
    // play skips under any positive limit, whatever its rate. With limit 0 neither condition holds
    // for a rate of 0 or more, so playing goes on.
    if ((reason != ResumeReason::Ok && limit > 0) || limit > sample.performanceRate) {
        co_return ResolutionOutcome::SkipRest;
    }
    co_return ResolutionOutcome::Continue;
}

}  // namespace test_manager::stream
