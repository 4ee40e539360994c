// The runs of a test series, one after the other, and the engine events that
// stop the series or interrupt its run in progress.
#include "engine/core/test_manager/test_manager.h"

#include <algorithm>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/utils/time.h"

namespace test {

namespace {

// Clears the current runner however run() ends: its end or an exception.
class CurrentRunnerGuard {
public:
    explicit CurrentRunnerGuard(TestRunner*& current) : current_(current) {}
    CurrentRunnerGuard(const CurrentRunnerGuard&) = delete;
    CurrentRunnerGuard& operator=(const CurrentRunnerGuard&) = delete;
    ~CurrentRunnerGuard() { current_ = nullptr; }

private:
    TestRunner*& current_;
};

}  // namespace

TestManager::TestManager(utils::event_loop::AsyncContext* parent, core::EngineData& data)
    : AsyncScope(parent), data_(data) {}

TestManager::~TestManager() {
    // No run may start from the unwinding below; the waits still pending end
    // at once and the runners go with their steps.
    state_ = State::StopRequested;
    cancel(utils::event_loop::ResumeReason::Interrupted);
}

void TestManager::create_test_runners(const std::vector<zelto::pimpl::TestConfig>& configs,
                                      const TestRunContext& context, const TestServices& services,
                                      const SeriesResultInfo& series) {
    const std::size_t count = configs.size();
    std::uint32_t base = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t repeat = configs[i].repeat.value;
        const zelto::TestType followingType = configs[(i + 1) % count].type.value;
        for (std::uint32_t j = 0; j <= repeat; ++j) {
            const bool lastRun = i + 1 == count && j == repeat;
            runners_.push_back(std::make_unique<TestRunner>(
                *this, configs[i], base + j, lastRun ? zelto::TestType::None : followingType,
                lastRun, context, services, series));
        }
        base += repeat + 1;
    }
}

utils::async::Task<void> TestManager::run() {
    state_ = State::Running;
    CurrentRunnerGuard guard(currentRunner_);
    for (const auto& runner : runners_) {
        currentRunner_ = runner.get();
        co_await runSteps(*runner);
        if (state_ == State::StopRequested) {
            co_return;
        }
    }
    state_ = State::Finished;
}

utils::async::Task<bool> TestManager::runSteps(TestRunner& runner) {
    data_.info.testsCurrentIndex = runner.runIndex();
    runner.reset_live_test();
    runner.reset_run_state(utils::system_ticks_now());
    const step_manager::StepRunner::Status status = co_await runner.steps().run();
    runner.release_run_state();
    zelto::pimpl::Test& test = data_.test.value();
    if (status != step_manager::StepRunner::Status::Done) {
        test.interrupted = true;
    }
    co_return test.interrupted;
}

void TestManager::apply_event(const event::Event& event) {
    const event::EventProperties& properties = event.properties;
    if (properties.interrupt_all()) {
        request_stop(event);
        return;
    }
    if (currentRunner_ == nullptr) {
        return;
    }
    bool listed = false;
    if (!properties.interrupt_test() && data_.test) {
        const auto& custom = data_.test->config.customInterruptEvents.value;
        const auto id = static_cast<zelto::EventType>(properties.definition->id);
        listed = std::ranges::find(custom, id) != custom.end();
    }
    if (!properties.interrupt_test() && !listed) {
        return;
    }
    // An interruption of the run alone lets the series go on, unless a stop
    // came first: its closing steps must still end the series.
    currentRunner_->runState().stopSeries = state_ == State::StopRequested;
    interrupt_run(event);
}

void TestManager::request_stop(const event::Event& cause) {
    state_ = State::StopRequested;
    if (currentRunner_ == nullptr) {
        return;
    }
    currentRunner_->runState().stopSeries = true;
    if (data_.test && data_.test->interrupted) {
        // The run already took its interruption, but a wait for the next run
        // must still end now for the closing step to report the series' end.
        if (currentRunner_->runState().stage == TestPart::WaitingForNextTest) {
            currentRunner_->steps().interrupt_current();
        }
        return;
    }
    interrupt_run(cause);
}

void TestManager::interrupt_run(const event::Event& cause) {
    zelto::pimpl::Test& test = data_.test.value();
    if (test.interrupted) {
        return;
    }
    test.globalStatus = cause.properties.global_status;
    test.interruptEvent = cause.properties.definition->public_code;
    test.interrupted = true;
    currentRunner_->setTestPartStatuses(cause.properties.part_status);
    currentRunner_->steps().interrupt_current();
}

}  // namespace test
