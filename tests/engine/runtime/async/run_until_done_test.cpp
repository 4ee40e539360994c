/*
 * Tests run_task_on_loop, which runs an event loop for as long as a main task needs and turns the
 * outcome into an exit code. A finished task gives its own value, an escaping exception gives 3
 * and a critical log line, and a loop stopped before the task ends gives 4. The fixture registers
 * the loop on the current thread so that the timers in the tasks can find it, and LogCapture
 * collects what the executor logs.
 */
#include "engine/runtime/async/run_until_done.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/task_executor_log.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/timer.h"

namespace {

using namespace std::chrono_literals;
using test_manager::common::run_task_on_loop;
using utils::async::Task;
using utils::event_loop::AsyncAwaiter;
using utils::event_loop::AsyncTimer;
using utils::event_loop::ResumeReason;

// Captures the lines of the "task executor" logger.
class LogCapture {
public:
    // The sink writes into out_ by reference, so out_ must be declared before sink_: it is then
    // constructed first and destroyed last.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("[%l] %v");
        utils::async::task_executor_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = utils::async::task_executor_logger()->sinks();
        // The logger outlives the capture, so the sink has to be removed here; otherwise later log
        // lines would be written into a destroyed stream.
        std::erase(sinks, sink_);
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// An engine-owned loop registered on the test's thread, as a task executor has.
class RunUntilDoneTest : public testing::Test {
protected:
    zelto::DefaultEventLoop loop;
    // Depends on loop above it. Members are destroyed in reverse order, so the registration ends
    // before the loop does.
    utils::event_loop::ScopedEventLoop current{loop.delegate()};
    LogCapture log;
};

Task<std::int32_t> value_now(std::int32_t value) {
    co_return value;
}

Task<std::int32_t> value_later(std::int32_t value) {
    AsyncTimer timer(5ms);
    co_await timer;
    co_return value;
}

Task<std::int32_t> std_failure_later() {
    AsyncTimer timer(5ms);
    co_await timer;
    throw std::runtime_error("socket refused");
}

// Not derived from std::exception, so there is no what() to log and the "unknown exception" text
// is expected instead.
struct NotAStdException {};

Task<std::int32_t> other_failure_later() {
    AsyncTimer timer(5ms);
    co_await timer;
    throw NotAStdException{};
}

TEST_F(RunUntilDoneTest, LoopRunsExactlyAsLongAsTheMainTask) {
    struct Case {
        const char* name;
        // A function pointer rather than a ready task: the coroutine starts running when called,
        // so it must not start before its own iteration. The lambdas in the table capture nothing
        // and therefore convert to this type.
        Task<std::int32_t> (*start)();
        std::int32_t result;
        const char* line;
    };
    const Case cases[] = {
        {"value without suspending", [] { return value_now(7); }, 7, ""},
        {"value after a wait", [] { return value_later(0); }, 0, ""},
        {"standard exception", std_failure_later, 3,
         "[critical] caught exception: socket refused\n"},
        {"other exception", other_failure_later, 3,
         "[critical] caught exception: unknown exception\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, because the fixture's log would accumulate the lines of
        // earlier cases.
        LogCapture lines;
        // run() returns only once the main task has stopped the loop.
        EXPECT_EQ(run_task_on_loop(loop, c.start()), c.result);
        EXPECT_EQ(lines.text(), c.line);
    }
}

TEST_F(RunUntilDoneTest, TaskThatNeverEndsLeavesNoResult) {
    AsyncAwaiter<void> never;
    auto main_task = [&]() -> Task<std::int32_t> {
        const ResumeReason reason = co_await never;
        co_return static_cast<std::int32_t>(reason);
    };
    // The loop is stopped by other means.
    auto stopper = zelto::Timer::singleShot(5ms, [this] { loop.stop(); });
    // The main task is still suspended on never when the timer stops the loop, so 4 comes from the
    // run itself and not from the co_return above.
    EXPECT_EQ(run_task_on_loop(loop, main_task()), 4);

    // Ending the task afterwards touches neither the finished run nor its
    // loop, and both frames are freed (LeakSanitizer).
    never.complete(ResumeReason::Ok);
    EXPECT_EQ(log.text(), "");
}

}  // namespace
