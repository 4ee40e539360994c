// core::ResultQueue: result upload ("saveResult") and the queue of result
// documents that have not reached the web service, kept in the table
// `results` of the engine database and sent again, oldest first, at each
// flush.
//
//   storeResult   the run's result document is put in the queue as soon as
//                 it is built, before anything can end the process, so a
//                 crash from then on never loses it
//   sendResult    sends that row at once; accepted ("OK"): the row goes and
//                 the result is completed; refused for good (another status,
//                 or an HTTP 4xx but 403, 408 and 429): the row goes too, a
//                 refused document is not queued; not delivered (no token,
//                 no answer, 5xx, a reply cut short): the row stays for the
//                 next flush
//   flush         when something is queued, a network family is available
//                 and (unless forced) no test is running and the run's own
//                 upload did not just fail to be delivered: one flush
//                 coroutine sends at most the documents counted at its start,
//                 and stops at the next row once a test runs; its failures
//                 raise no event while a series runs, so they never interrupt
//                 a test
//   a queued row  removed once the service accepted it, refused it for good,
//                 or when it no longer parses (each refusal with an error
//                 line naming the row and its run); kept, and the flush
//                 stopped, when it was not delivered. A refusal is final: a
//                 host running one series per process would otherwise send
//                 a refused row again at every start. A removal that cannot
//                 be written (a full disk) is logged once and the row hidden
//                 from the queue for the rest of the process (results_table.h),
//                 its deletion tried again at each flush: the service never
//                 gets a handled row twice from one process
//   finish        the stop's part: no flush starts any more, and the document
//                 in flight is waited for (its request has its own time-out;
//                 the manager starts no request and no infrastructure check
//                 once the stop was asked for), so an accepted one is removed
//                 rather than sent again by the next engine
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
// ...DatabaseErrorGeneral (a critical error the host hears of; the result is
// still uploaded once).
//
// Loop-thread only. Requests wait under this object; destroying it cancels
// them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/api/test_result/test_result_data.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/database/error.h"
#include "engine/web_service/messages/error.h"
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

// A failed upload whose document the service will never take: HTTP 400, or
// another 4xx but a refused token (403) and the two that ask to come back
// later (408, 429).
bool refused_for_good(const web_service::Error& error);

class ResultQueue : public utils::event_loop::AsyncScope {
public:
    ResultQueue(utils::event_loop::AsyncContext* parent, web_service::WebServiceManager& manager,
                event::EventManager& events, database::Database& database, EngineData& data);
    ~ResultQueue() override;

    // Stores one document (without token) and gives its row. A failure is
    // logged and, with `report`, reported with ...DatabaseErrorGeneral; the
    // document then lives only in memory.
    std::optional<std::int64_t> enqueueResult(const web_service::save_result::Request& document,
                                              bool report = true);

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
    // Removes a handled row; the flush goes on even when the removal could
    // not be written, the row being hidden from the queue then.
    FlushStep drop(std::int64_t id);

    web_service::WebServiceManager& manager_;
    event::EventManager& events_;
    database::Database& database_;
    EngineData& data_;
    bool flushing_ = false;
    bool finishing_ = false;
    // The last upload was not delivered: the next unforced flush does not
    // start.
    bool holdNextFlush_ = false;
    std::optional<LiveResult> live_;
    // The flush in force; replacing it releases a finished flush's frame.
    utils::async::Task<void> flush_task_;
};

}  // namespace core
