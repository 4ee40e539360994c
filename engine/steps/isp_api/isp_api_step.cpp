/*
 * Carries out the start or end call of a run and files its outcome in the live test. do_next stops
 * the time-out timer and awaits perform_call, which takes the endpoint from the run state, sends
 * it and hands the outcome to the virtual fill_response. The start step's override also completes
 * the end call's URL in that same run state, so the start call has to come first.
 */
#include "engine/steps/isp_api/isp_api_step.h"

#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/client/session_options.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/system/isp_api/end_call_url.h"
#include "engine/system/isp_api/isp_api_call.h"

namespace test_manager::step {

template <step_manager::StepInfo Info>
utils::async::Task<step_manager::BaseStep::Result> IspApiStep<Info>::perform_call(
    isp_api::IspApiCall kind, event::EventId ready) {
    std::optional<web_service::IspApiRun>& run = this->run_state().ispApi;
    const std::optional<web_service::UrlEndpoint>* call = nullptr;
    if (run) {
        call = kind == isp_api::IspApiCall::Start ? &run->start : &run->end;
    }
    if (call != nullptr && call->has_value()) {
        // A copy: the start call's record rewrites run->end.
        const web_service::UrlEndpoint sent = **call;
        // A factory of the call's own: its connections are never shared with
        // another exchange and close when the call ends.
        network::SocketFactory factory;
        network::http::SessionOptions session;
        // The session holds a plain pointer, so the factory must stay in this coroutine's frame
        // until the exchange is over.
        session.factory = &factory;
        isp_api::IspApiExchange exchange =
            co_await isp_api::sendIspApiCall(sent, run->family, this, std::move(session));
        // Throws without a live test, and the ready event is then not emitted.
        auto& test = this->data().test.value();
        if (!test.ispApi) {
            test.ispApi.emplace();
        }
        auto& destination = kind == isp_api::IspApiCall::Start ? test.ispApi->apiStartResp
                                                               : test.ispApi->apiEndResp;
        fill_response(destination, exchange.outcome, exchange.durationMicros, sent);
    }
    this->events().emit(ready);
    co_return this->successor();
}

template <step_manager::StepId Id>
void IspApiStartStep<Id>::fill_response(std::optional<zelto::pimpl::TestIspApiUrlResp>& destination,
                                        const isp_api::IspApiOutcome& outcome,
                                        std::int64_t duration_us,
                                        const web_service::UrlEndpoint& call) {
    // The qualified name picks the base version; a plain call would recurse into this override. It
    // must run first, because the body read below comes from the record it fills.
    IspApiStep<kIspApiStartInfo<Id>>::fill_response(destination, outcome, duration_us, call);
    auto& run = this->run_state().ispApi;
    if (outcome && run) {
        isp_api::updateEndCallUrl(destination->body, *run);
    }
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so a further start step needs its lines in both places to link.
template class IspApiStep<kIspApiStartInfo<step_manager::kSpeedIspApiStartStep>>;
template class IspApiStep<kIspApiStartInfo<step_manager::kBrowseIspApiStartStep>>;
template class IspApiStep<kIspApiStartInfo<step_manager::kStreamIspApiStartStep>>;
template class IspApiStep<kIspApiEndInfo>;
template class IspApiStartStep<step_manager::kSpeedIspApiStartStep>;
template class IspApiStartStep<step_manager::kBrowseIspApiStartStep>;
template class IspApiStartStep<step_manager::kStreamIspApiStartStep>;

}  // namespace test_manager::step
