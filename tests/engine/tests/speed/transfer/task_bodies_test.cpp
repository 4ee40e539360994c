// The duration and file task bodies over a scripted executor: the failure
// kinds no real request gives (write and read errors), the retry pause cut
// short, and which body closes the connections the requests left open.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/async/run_until_done.h"
#include "engine/tests/speed/transfer/task_executor.h"
#include "engine/tests/speed/transfer/transfer_events.h"
#include "engine/tests/speed/transfer/transfer_stats.h"

namespace {

using test_manager::common::TransferOutcome;
using test_manager::common::TransferStats;
using test_manager::common::executor::RequestResult;

// What one task is to live through: the result of each request in order, and the request at whose
// end the task is stopped. The executor receives it as its config.
struct Script {
    std::vector<RequestResult> results;       // past its end every request is cancelled
    std::optional<std::size_t> terminate_at;  // the task is stopped as this request ends
};

// Keeps the reports in the order they arrive, so a test that compares the whole list also notices
// a duplicate, a missing or a misplaced report.
class RecordingDelegate final : public test_manager::download::EventDelegate {
public:
    void on_stream_write_error() override { reports.emplace_back("write"); }
    void on_stream_read_error() override { reports.emplace_back("read"); }
    void on_stream_error() override { reports.emplace_back("stream"); }

    std::vector<std::string> reports;
};

class ScriptedExecutor : public test_manager::common::executor::TaskExecutor<Script, TransferStats,
                                                                             RecordingDelegate> {
public:
    using TaskExecutor::delegate;
    using TaskExecutor::TaskExecutor;
    using TaskExecutor::terminated;

    // Stands in for one request. The index is taken before the counter rises, so the first request
    // is 0 while requests already reads 1. The stop is raised before the result is returned, so
    // the body meets both at once: a finished request and a task that must not start another.
    utils::async::Task<RequestResult> iteration() {
        const std::size_t at = requests++;
        // An empty terminate_at equals no index, so a script without one never stops the task
        // here.
        if (config.terminate_at == at) {
            terminate();
        }
        // Cancelled past the end of the script keeps a looping body from running on forever.
        co_return at < config.results.size() ? config.results[at] : RequestResult::Cancelled;
    }
    utils::async::Task<void> finish_loop() {
        // Storing the count rather than a flag lets a test prove that no request followed the
        // closing.
        finished_after = requests;
        co_return;
    }

    std::size_t requests = 0;
    std::optional<std::size_t> finished_after;  // requests made when finish_loop ran
};

struct TaskRun {
    // Starts at a value that the run overwrites with the outcome cast to an integer.
    std::int32_t result = -1;  // as the task's thread sees it
    std::vector<std::string> reports;
    std::size_t requests = 0;
    std::optional<std::size_t> finished_after;
};

// Runs one body over the scripted executor to its end and copies out what was seen. Stats and
// delegate are declared before the executor, so they are destroyed after it and outlive its use of
// them.
template <template <typename> class Body>
TaskRun run_task(const Script& script) {
    TransferStats stats;
    RecordingDelegate delegate;
    Body<ScriptedExecutor> executor(script, stats, delegate);
    TaskRun out;
    out.result = test_manager::common::run_task_on_loop(executor.loop(), executor.main_task());
    out.reports = delegate.reports;
    out.requests = executor.requests;
    out.finished_after = executor.finished_after;
    return out;
}

using Reports = std::vector<std::string>;

// Failures do not end the looping body, so each case must finish as Cancelled, whichever results
// came before.
TEST(TaskLoop, ReportsFailuresRetriesAndClosesUpOnceItEnds) {
    struct Case {
        const char* name;
        Script script;
        Reports reports;
        std::size_t requests;
    };
    // In the second case request 0 fails and stops the task at the same time: the failure is still
    // reported, the scripted Done is never fetched, and the count stays at 1.
    const Case cases[] = {
        {"every failure is reported and the loop goes on until a request is cancelled",
         {{RequestResult::WriteError, RequestResult::ReadError, RequestResult::StreamError,
           RequestResult::Done, RequestResult::Cancelled},
          std::nullopt},
         {"write", "read", "stream"},
         5},
        {"a stop during the retry pause ends it without another request",
         {{RequestResult::StreamError, RequestResult::Done}, 0},
         {"stream"},
         1},
        {"a stop after a completed request ends it before the next",
         {{RequestResult::Done, RequestResult::Done}, 0},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskRun out = run_task<test_manager::common::executor::LoopExecutor>(c.script);
        EXPECT_EQ(out.result, static_cast<std::int32_t>(TransferOutcome::Cancelled));
        EXPECT_EQ(out.reports, c.reports);
        EXPECT_EQ(out.requests, c.requests);
        // Fails both when finish_loop never ran, as an empty optional equals no number, and when a
        // request was made after it.
        EXPECT_EQ(out.finished_after, c.requests);
    }
}

// Unlike the loop, this body turns its only request's result into the task's outcome, with the
// three error kinds all becoming Failed.
TEST(TaskOnce, OneRequestWhoseFailureIsReportedAndNothingClosedAfterIt) {
    struct Case {
        RequestResult request;
        TransferOutcome outcome;
        Reports reports;
    };
    const Case cases[] = {
        {RequestResult::Done, TransferOutcome::Done, {}},
        {RequestResult::Cancelled, TransferOutcome::Cancelled, {}},
        {RequestResult::WriteError, TransferOutcome::Failed, {"write"}},
        {RequestResult::ReadError, TransferOutcome::Failed, {"read"}},
        {RequestResult::StreamError, TransferOutcome::Failed, {"stream"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request));
        const TaskRun out =
            run_task<test_manager::common::executor::OnceExecutor>({{c.request}, std::nullopt});
        EXPECT_EQ(out.result, static_cast<std::int32_t>(c.outcome));
        EXPECT_EQ(out.reports, c.reports);
        EXPECT_EQ(out.requests, 1U);
        // Still empty, so this body never called finish_loop and leaves the connections to others.
        EXPECT_FALSE(out.finished_after);
    }
}

}  // namespace
