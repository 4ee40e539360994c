// Test series of core::EngineProcess: the glue between the process's
// components and test::run_series.
#include <chrono>
#include <utility>

#include "engine/core/engine_process/engine_process.h"
#include "engine/core/test_manager/test_series.h"

namespace core {

void EngineProcess::retire_test_manager() {
    if (!testManager_) {
        return;
    }
    retired_.push_back(std::move(testManager_));
    schedule_retired_teardown(std::chrono::milliseconds(0));
}

// Retired managers are destroyed from the loop, never inside the call that
// retired them: the caller may be running inside one of their steps. One
// whose run is still executing (its closing steps, say) is kept for a later
// turn. The timer belongs to the process, so a process destroyed first takes
// the managers (and the timer) with it.
void EngineProcess::schedule_retired_teardown(std::chrono::milliseconds delay) {
    retireTimer_ = zelto::Timer::singleShot(delay, [this] {
        std::vector<std::unique_ptr<test::TestManager>> finished;
        std::erase_if(retired_, [&finished](std::unique_ptr<test::TestManager>& manager) {
            if (manager->currentRunner() != nullptr) {
                return false;
            }
            finished.push_back(std::move(manager));
            return true;
        });
        if (!retired_.empty()) {
            schedule_retired_teardown(std::chrono::milliseconds(50));
        }
        finished.clear();
    });
}

utils::async::Task<void> EngineProcess::run_tests(
    const std::vector<zelto::pimpl::TestConfig>& configs, const std::string& metadata,
    bool skipResultsSend, test::ViewFactory streamViewFactory,
    test::ViewFactory browseViewFactory) {
    test::SeriesRequest request{configs, metadata, skipResultsSend};

    test::TestServices services;
    services.events = &events_;
    services.webService = &webService_;
    services.detection = &detection_;
    services.resultQueue = &resultQueue_;

    // The factories live in this frame for the whole series.
    test::TestRunContext context;
    context.data = &data_;
    context.metadataLatch = &metadataLatch_;
    context.streamViewFactory = &streamViewFactory;
    context.browseViewFactory = &browseViewFactory;
    context.refreshNetwork = [this] { refresh_network(); };

    // Network information taken while the service was out of reach knows no
    // public address, and the test's address check would take any reply for
    // a change of network: the outage over, it is taken anew first.
    if (netInfo_.unanswered()) {
        refresh_network();
        co_await netInfo_.last_result();
    }

    retire_test_manager();
    co_await test::run_series(std::move(request), std::move(context), services, this, testManager_);
}

}  // namespace core
