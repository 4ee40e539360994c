// The start sequence and the two halves of the stop of core::EngineProcess.

#include "engine/core/engine_process/engine_process.h"
#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/device/device_info.h"

namespace core {

using utils::event_loop::ResumeReason;

utils::async::Task<EngineProcess::State> EngineProcess::start() {
    state_ = State::Starting;
    const State reached = co_await start_sequence();
    state_ = reached;
    co_return reached;
}

utils::async::Task<EngineProcess::State> EngineProcess::start_sequence() {
    device::fillDeviceInfo(events_, data_.device, *options_.probe);

    using web_service::authentication::AuthenticationStatus;
    const AuthenticationStatus authenticated = co_await webService_.authenticate();
    if (authenticated != AuthenticationStatus::Ok) {
        startRefused_ = authenticated != AuthenticationStatus::Cancelled;
        co_return State::StartFailed;
    }

    detection_.start();

    // The latch opens after the first complete network-information refresh.
    // A machine whose scans never find an interface, or a netinfo that never
    // answers, would hold the start for ever: past the limit the engine
    // starts without that information (later scans still refresh it).
    const ResumeReason first_network = co_await utils::event_loop::wait_with_timeout(
        options_.firstNetworkWait, startLatch_, &startLatch_, ResumeReason::Timeout);
    if (first_network == ResumeReason::Timeout) {
        logging::loggers::engine_process()->warn("engine started without network information");
    } else if (first_network != ResumeReason::Ok) {
        co_return State::StartFailed;
    }

    hello_.start();
    co_return State::Started;
}

void EngineProcess::cancel_for_stop() {
    webService_.stop_requests();
    hello_.cancel(ResumeReason::Interrupted);
    detection_.cancel(ResumeReason::Interrupted);
    netInfo_.cancel(ResumeReason::Interrupted);
    startLatch_.cancel(ResumeReason::Interrupted);
}

utils::async::Task<void> EngineProcess::wait_finished() {
    // A result upload in flight is let finish (its request has a time-out):
    // cut off, the service may have stored the result while its row stays,
    // and the next engine would send it again.
    co_await resultQueue_.finish();
    co_await hello_.wait();
    if (detection_.task().valid() && !detection_.task().done()) {
        co_await detection_.task();
    }
    co_await netInfo_.wait();
}

}  // namespace core
