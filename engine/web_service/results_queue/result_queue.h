// core::ResultQueue: result upload ("saveResult") and the queue of result
// documents that have not reached the web service, kept in the table
// `results` of the engine database and sent again, oldest first, at each
// flush.
//
//   storeResult   the run's result document is put in the queue as soon as
//                 it is built, before anything can end the process, so a
//                 crash from then on never loses it
//   sendResult    sends that row at once; accepted ("OK"): the row goes and
//                 the result is completed; refused (another status): the row
//                 goes too, a refused document is not queued; not delivered
//                 (no token, unreachable, HTTP failure): the row stays for
//                 the next flush
//   flush         when something is queued, a network family is available
//                 and (unless forced) no test is running: one flush
//                 coroutine sends at most the documents counted at its start,
//                 and stops at the next row once a test runs; its failures
//                 raise no event while a series runs, so they never interrupt
//                 a test
//   a queued row  removed once the service accepted it, rejected it as a bad
//                 request (category 3), or when it no longer parses (each
//                 with an error line); refused with another status: moved
//                 behind the other rows, so it blocks none of them, and
//                 dropped after kMaxRefusals refusals (counted by this engine:
//                 the row carries no count); kept, and the flush
//                 stopped, when the service could not be reached
//   finish        the stop's part: no flush starts any more, and the document
//                 in flight is waited for (its request has its own time-out),
//                 so an accepted one is removed rather than sent again by the
//                 next engine
//
// A row is sent by one path at a time: the flush passes over the row that
// sendResult is sending.
//
// Flushing flag (who moves it):
//   clear --flush() starts the flush coroutine--> set --the coroutine ends--> clear
// While it is set, flush() only reports ...QueueFlushUnnecessary.
//
// Events: ...QueueFlushStart, ...QueueFlushUpdated (per document sent or
// dropped; Info.queueSize counts down), ...QueueFlushStop (however the flush
// ends; Info.queueFlushing follows Start and Stop), ...QueueFlushUnnecessary;
// sendResult: ...ResultsReady or ...ResultsError; a failed enqueue:
// ...DatabaseErrorGeneral.
//
// Loop-thread only. Requests wait under this object; destroying it cancels
// them.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>

#include "engine/api/test_result/test_result_data.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/database/error.h"
#include "engine/web_service/requests/save_result_request.h"
#include "engine/web_service/results_queue/stream_document_values.h"

namespace core {
struct EngineData;
}

namespace database {
class Database;
}

namespace event {
class EventManager;
}

namespace web_service {
class WebServiceManager;
}

namespace core {

// The oldest queued row with its text parsed; a row that no longer parses
// carries the parser's text instead of a document.
struct QueuedDocument {
    std::int64_t id = 0;
    std::expected<web_service::save_result::Request, std::string> document;
};

// What the flush does after one queued document.
enum class FlushStep {
    GoOn = 0,      // the row was sent or dropped and is gone
    Stop = 1,      // the row is still queued (or the queue could not be read)
    Requeued = 2,  // refused: the row went behind the others; the flush goes on
};

// Refusals after which a queued document is dropped.
inline constexpr int kMaxRefusals = 3;

class ResultQueue : public utils::event_loop::AsyncScope {
public:
    ResultQueue(utils::event_loop::AsyncContext* parent, web_service::WebServiceManager& manager,
                event::EventManager& events, database::Database& database, EngineData& data);
    ~ResultQueue() override;

    // Stores one document (without token) and gives its row. A failure is
    // logged and reported with ...DatabaseErrorGeneral; the document then
    // lives only in memory.
    std::optional<std::int64_t> enqueueResult(const web_service::save_result::Request& document);

    // Starts a flush when sending is allowed; `force` sends even while the
    // current test runs. A queue that cannot be counted is logged and ends
    // the call without an event.
    void flush(bool force);
    bool flushing() const { return flushing_; }

    // The oldest row; code 2 when the queue is empty.
    std::expected<QueuedDocument, database::Error> fetchOldestResult();
    // Sends or drops the oldest row.
    utils::async::Task<FlushStep> sendOldestResult();
    std::expected<void, database::Error> removeQueuedResult(std::int64_t id);

    // Builds the run's result document and stores it for the next
    // sendResult. The document's stream part takes the engine data's
    // streamDocument values, and its "ip" the current network's public
    // address once network information gave one. A result that cannot be
    // converted gives the converter's text (and nothing is stored).
    std::expected<void, std::string> storeResult(const zelto::pimpl::TestResult& last_result);
    // Forgets a stored result that sendResult did not take (the run ended
    // before its upload); its row stays queued for the next flush.
    void forgetStoredResult() { live_.reset(); }

    // Sends the run's result now (the one storeResult kept, else stores it
    // first) and completes `last_result` from an accepted reply;
    // `last_result` must outlive the task.
    utils::async::Task<void> sendResult(zelto::pimpl::TestResult& last_result);

    // No flush starts from now on; the task ends when the running flush has
    // ended, after the document it is sending.
    utils::async::Task<void> finish();

private:
    // The run's document between storeResult and the end of its upload.
    struct LiveResult {
        web_service::save_result::Request document;
        std::optional<std::int64_t> row;  // none when it could not be stored
    };

    bool sending_allowed(std::int32_t count, bool force) const;
    bool test_running() const;
    utils::async::Task<void> run_flush(std::int32_t count, bool force);
    // Removes a handled row; one whose removal failed stops the flush, so it
    // is not sent a second time by the same flush.
    FlushStep drop(std::int64_t id);
    // A refused row: behind the others, or dropped once refused too often.
    FlushStep refused(std::int64_t id);

    web_service::WebServiceManager& manager_;
    event::EventManager& events_;
    database::Database& database_;
    EngineData& data_;
    bool flushing_ = false;
    bool finishing_ = false;
    std::optional<LiveResult> live_;
    // Refusals of queued rows by this engine, by row id.
    std::map<std::int64_t, int> refusals_;
    // The flush in force; replacing it releases a finished flush's frame.
    utils::async::Task<void> flush_task_;
};

}  // namespace core
