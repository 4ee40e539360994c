/*
 * Runs the shared body of steps 26 and 28, which turns a fetched text into the run's stream list
 * by way of the web service. The list type given as template argument supplies what differs: the
 * address, the request, the three events, the step after success and anything else kept from the
 * answer. Data goes from an address in the stream plan to the text, the request, the reply and
 * back into the plan. Failures lead to step 31 with one of the list's events, while an interrupt
 * ends the test without one.
 */
#include "engine/steps/stream/stream_list_steps.h"

#include <spdlog/spdlog.h>

#include <expected>
#include <string>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/tests/stream/stream_map.h"
#include "engine/tests/stream/video_page.h"
#include "engine/web_service/builders/stream_list_builders.h"
#include "engine/web_service/client/web_service_manager.h"

namespace test_manager::step {

// What step 26 plugs into StreamListStep. Its members are static or compile-time constants, so
// run() uses the type without ever making an object of it.
struct PageStreamList {
    static constexpr event::EventId kError =
        event::compact_index(zelto::ZeltoEventTestStreamFetchError);
    static constexpr event::EventId kEmpty =
        event::compact_index(zelto::ZeltoEventTestStreamFetchFailure);
    static constexpr event::EventId kReady =
        event::compact_index(zelto::ZeltoEventTestStreamFetchReady);
    static constexpr StepId kNext = step_manager::kStreamAnalyzeReadyStep;

    static const network::Url& source(const test::StreamPlan& plan) { return plan.video.url; }

    static auto make_request(const core::EngineData& data, const zelto::pimpl::TestConfig& config,
                             const test::StreamPlan& plan, std::string_view page) {
        return web_service::builders::make_streams_request(data, config, plan.video.provider, page);
    }

    // The manifest the answer names, checked before anything is kept.
    static std::expected<void, std::string> take_more(
        const web_service::get_streams::Response& reply, test::StreamPlan& plan) {
        // An answer without a manifest is a normal one: hasManifest is left alone, and step 27
        // reads it to choose between the manifest fetch and the resolutions.
        if (!reply.dashManifestUrl) {
            return {};
        }
        // Parsed into a local first, so an address that is refused leaves both manifest fields of
        // the plan as they were.
        auto manifest = network::Url::parse(*reply.dashManifestUrl);
        if (!manifest) {
            return std::unexpected("failed to parse dash manifest url " + *reply.dashManifestUrl);
        }
        plan.manifestUrl = std::move(*manifest);
        // Set together with the address: step 27 tests this flag, and step 28 then takes
        // manifestUrl without testing it again.
        plan.hasManifest = true;
        return {};
    }
};

struct ManifestStreamList {
    static constexpr event::EventId kError =
        event::compact_index(zelto::ZeltoEventTestStreamFetchMpdError);
    static constexpr event::EventId kEmpty =
        event::compact_index(zelto::ZeltoEventTestStreamFetchMpdFailure);
    static constexpr event::EventId kReady =
        event::compact_index(zelto::ZeltoEventTestStreamFetchMpdReady);
    static constexpr StepId kNext = step_manager::kStreamAnalyzeMpdReadyStep;

    // Step 27 leads here only with a manifest.
    static const network::Url& source(const test::StreamPlan& plan) {
        return plan.manifestUrl.value();
    }

    static auto make_request(const core::EngineData& data, const zelto::pimpl::TestConfig& config,
                             const test::StreamPlan& plan, std::string_view manifest) {
        return web_service::builders::make_streams_mpd_request(data, config, plan.video.provider,
                                                               manifest);
    }

    // The manifest's answer brings nothing beyond its streams; this exists so that run() can call
    // take_more for either list.
    static std::expected<void, std::string> take_more(const web_service::get_streams_mpd::Response&,
                                                      test::StreamPlan&) {
        return {};
    }
};

template <step_manager::StepInfo Info, class List>
typename StreamListStep<Info, List>::Result StreamListStep<Info, List>::fail(
    std::string_view message) {
    // The message goes in as an argument, not as the format string: it can hold a page address or
    // a server's error, whose braces would otherwise be read as placeholders.
    spdlog::default_logger_raw()->error("{}", message);
    this->events().emit(List::kError);
    return step_manager::kStreamSetConfigStep;
}

template <step_manager::StepInfo Info, class List>
utils::async::Task<typename StreamListStep<Info, List>::Result> StreamListStep<Info, List>::run() {
    test::StreamPlan& plan = this->run_state().streamPlan.value();
    const zelto::pimpl::Test& test = this->data().test.value();
    const network::Url& source = List::source(plan);

    auto text =
        co_await stream::fetchVideoPage(source, plan.requestHeaders, plan.addressFamily, this);
    // Tested before the result: in the other order, an interrupt that made the fetch return an
    // error would be reported as a failure and lead to step 31.
    if (this->interrupted()) {
        co_return step_manager::kTestEndStep;
    }
    if (!text) {
        co_return fail(
            fmt::format("failed to fetch page {}: {}", source.text(), text.error().message));
    }
    // A fetch that worked but brought nothing has its own event and no log line, yet goes on to
    // step 31 as fail() does.
    if (text->empty()) {
        this->events().emit(List::kEmpty);
        co_return step_manager::kStreamSetConfigStep;
    }

    const auto request = List::make_request(this->data(), test.config, plan, *text);
    if (!request) {
        co_return fail(fmt::format("getStreams request error {}", request.error()));
    }
    auto reply = co_await web_service_->request(*request, this);
    if (this->interrupted()) {
        co_return step_manager::kTestEndStep;
    }
    if (!reply) {
        co_return fail(fmt::format("getStreams error {}", reply.error().message));
    }
    // Converted before the plan is touched, so a refused list changes nothing in it. The reply
    // itself must stay intact, as take_more reads it next.
    auto streams = stream::toStreamMap(*reply);
    if (!streams) {
        co_return fail("failed parsing streams");
    }
    if (auto kept = List::take_more(*reply, plan); !kept) {
        co_return fail(kept.error());
    }
    // Step 28 replaces here the streams that step 26 stored. When step 28 fails earlier, those of
    // step 26 remain, and step 31 describes the skipped samples from them.
    plan.streams = std::move(*streams);
    this->events().emit(List::kReady);
    co_return List::kNext;
}

// The list types are defined in this file alone, so run() has to be instantiated here. The
// header's extern declarations match these two lines; a further list needs both.
template class StreamListStep<kStreamFetchInfo, PageStreamList>;
template class StreamListStep<kStreamFetchMpdInfo, ManifestStreamList>;

}  // namespace test_manager::step
