// core::ResultQueue: result upload ("saveResult") and the queue of result
// documents that did not reach the web service, kept in the table `results`
// of the engine database and sent again, oldest first, at each flush.
//
//   sendResult    the run's result is sent at once; whenever it is not
//                 accepted ("OK"), whatever the reason, it is queued, so no
//                 result is lost while the service is down
//   flush         when something is queued, a network family is available
//                 and (unless forced) no test is running: one flush
//                 coroutine sends at most the documents counted at its start
//   a queued row  removed once the service accepted it, rejected it as a bad
//                 request (category 3), or when it no longer parses (each
//                 with an error line), so that no row blocks every later
//                 flush; kept, and the flush stopped, when the service could
//                 not be reached or answered another status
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
    GoOn = 0,  // the row was sent or dropped and is gone
    Stop = 1,  // the row is still queued (or the queue could not be read)
};

class ResultQueue : public utils::event_loop::AsyncScope {
public:
    ResultQueue(utils::event_loop::AsyncContext* parent, web_service::WebServiceManager& manager,
                event::EventManager& events, database::Database& database, EngineData& data);
    ~ResultQueue() override;

    // Stores one document (without token). A failure is logged and reported
    // with ...DatabaseErrorGeneral; the document is then lost.
    void enqueueResult(const web_service::save_result::Request& document);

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

    // Sends the run's result now and completes `last_result` from an
    // accepted reply; `last_result` must outlive the task. The document's
    // stream part takes the engine data's streamDocument values, and its
    // "ip" the current network's public address once network information
    // gave one.
    utils::async::Task<void> sendResult(zelto::pimpl::TestResult& last_result);

private:
    bool sending_allowed(std::int32_t count, bool force) const;
    bool test_running() const;
    utils::async::Task<void> run_flush(std::int32_t count, bool force);
    // Removes a handled row; one whose removal failed stops the flush, so it
    // is not sent a second time by the same flush.
    FlushStep drop(std::int64_t id);

    web_service::WebServiceManager& manager_;
    event::EventManager& events_;
    database::Database& database_;
    EngineData& data_;
    bool flushing_ = false;
    // The flush in force; replacing it releases a finished flush's frame.
    utils::async::Task<void> flush_task_;
};

}  // namespace core
