#include "engine/web_service/results_queue/result_queue.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <optional>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/client/web_service_manager.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "engine/web_service/requests/save_result_conversion.h"
#include "engine/web_service/results_queue/result_completion.h"

namespace core {

using utils::async::Task;

namespace {

using event::compact_index;

constexpr auto kFlushStart = compact_index(zelto::ZeltoEventTestResultsQueueFlushStart);
constexpr auto kFlushStop = compact_index(zelto::ZeltoEventTestResultsQueueFlushStop);
constexpr auto kFlushUpdated = compact_index(zelto::ZeltoEventTestResultsQueueFlushUpdated);
constexpr auto kFlushUnnecessary = compact_index(zelto::ZeltoEventTestResultsQueueFlushUnnecessary);
constexpr auto kResultsReady = compact_index(zelto::ZeltoEventTestResultsReady);
constexpr auto kResultsError = compact_index(zelto::ZeltoEventTestResultsError);
constexpr auto kDatabaseError = compact_index(zelto::ZeltoEventDatabaseErrorGeneral);

bool available(const std::optional<zelto::pimpl::NetworkIp>& record) {
    return record && record->available;
}

// Statuses that ask the client to come back later rather than refuse the
// document.
bool asks_to_retry(std::uint16_t status) {
    return status == 408 || status == 429;
}

}  // namespace

bool refused_for_good(const web_service::Error& error) {
    if (error.category == web_service::error_category::kBadRequest) {
        return true;
    }
    // A refused token (403) is the token's fault, not the document's.
    return error.category == web_service::error_category::kLogical && error.http_status >= 400 &&
           error.http_status < 500 && !asks_to_retry(error.http_status);
}

ResultQueue::ResultQueue(utils::event_loop::AsyncContext* parent,
                         web_service::WebServiceManager& manager, event::EventManager& events,
                         database::Database& database, EngineData& data)
    : AsyncScope(parent), manager_(manager), events_(events), database_(database), data_(data) {}

ResultQueue::~ResultQueue() {
    cancel(utils::event_loop::ResumeReason::Interrupted);
}

std::optional<std::int64_t> ResultQueue::enqueueResult(
    const web_service::save_result::Request& document, bool report) {
    auto& log = logging::loggers::result_queue();
    log->info("enqueueing result");
    std::expected<std::int64_t, database::Error> stored;
    if (const auto text = web_service::save_result::serialize(document); !text) {
        stored = std::unexpected(database::Error{.code = 1, .message = text.error()});
    } else {
        stored = database::push_result(database_, *text);
    }
    if (!stored) {
        log->error("failed to enqueue result: {}", stored.error().message);
        if (report) {
            events_.emit(kDatabaseError);
        }
        return std::nullopt;
    }
    return *stored;
}

void ResultQueue::flush(bool force) {
    // Rows handled earlier whose deletion could not be written: the disk may
    // have room now.
    database::retry_removals(database_);
    const auto count = database::count_results(database_);
    if (!count) {
        logging::loggers::result_queue()->error("failed to count result in queue: {}",
                                                count.error().message);
        return;
    }
    // The run's own upload has just failed to reach the service: the flush
    // that closes the run would only send it into the same failure, and hold
    // a stop asked for meanwhile until its time-out.
    const bool held = !force && std::exchange(holdNextFlush_, false);
    if (held) {
        logging::loggers::result_queue()->info("flush held back: the last upload failed");
    }
    if (held || flushing_ || finishing_ || !sending_allowed(*count, force)) {
        events_.emit(kFlushUnnecessary);
        return;
    }
    flushing_ = true;
    flush_task_ = run_flush(*count, force);
}

bool ResultQueue::sending_allowed(std::int32_t count, bool force) const {
    const zelto::pimpl::Network& network = data_.network;
    return count > 0 && (force || !test_running()) &&
           (available(network.ipV4) || available(network.ipV6));
}

bool ResultQueue::test_running() const {
    return data_.test && data_.test->running;
}

Task<void> ResultQueue::run_flush(std::int32_t count, bool force) {
    data_.info.queueFlushing = true;
    data_.info.queueSize = static_cast<std::uint32_t>(count);
    events_.emit(kFlushStart);
    try {
        for (std::int32_t handled = 0; handled < count && (force || !test_running()) && !finishing_;
             ++handled) {
            const FlushStep step = co_await sendOldestResult();
            if (step == FlushStep::Stop) {
                break;
            }
            --data_.info.queueSize;
            events_.emit(kFlushUpdated);
        }
    } catch (const std::exception& error) {
        // Nobody awaits the flush: without this the flag would stay set and
        // every later flush would be refused.
        logging::loggers::result_queue()->error("flush stopped: {}", error.what());
    }
    data_.info.queueFlushing = false;
    flushing_ = false;
    events_.emit(kFlushStop);
}

Task<void> ResultQueue::finish() {
    finishing_ = true;
    if (flush_task_.valid() && !flush_task_.done()) {
        co_await flush_task_;
    }
}

std::expected<QueuedDocument, database::Error> ResultQueue::fetchOldestResult() {
    auto row = database::front_result(database_, live_ ? live_->row : std::nullopt);
    if (!row) {
        return std::unexpected(std::move(row.error()));
    }
    return QueuedDocument{.id = row->id, .document = web_service::save_result::parse(row->data)};
}

Task<FlushStep> ResultQueue::sendOldestResult() {
    auto& log = logging::loggers::result_queue();
    const auto row = fetchOldestResult();
    if (!row) {
        log->error("failed fetching last result in queue: {}", row.error().message);
        co_return FlushStep::Stop;
    }
    if (!row->document) {
        log->error("removing unreadable result {}: {}", row->id, row->document.error());
        co_return drop(row->id);
    }

    // A test that started meanwhile, or a series waiting for its next run,
    // must not be interrupted by this upload's failure (a web-service error
    // event interrupts the test): the row stays for the next flush.
    const auto reply =
        co_await manager_.request(*row->document, this, utils::network::AddressFamily::Any,
                                  [this] { return !test_running() && !data_.info.testsActive; });
    if (reply && reply->saved()) {
        co_return drop(row->id);
    }
    if (reply) {
        log->error(
            "removing result {} refused by the web service, status: {}, message: {} (run {})",
            row->id, reply->status, reply->message.value_or(""), row->document->scenarioRunId);
        co_return drop(row->id);
    }
    if (refused_for_good(reply.error())) {
        log->error("removing result {} rejected by the web service: {} (run {})", row->id,
                   reply.error().message, row->document->scenarioRunId);
        co_return drop(row->id);
    }
    co_return FlushStep::Stop;
}

std::expected<void, database::Error> ResultQueue::removeQueuedResult(std::int64_t id) {
    auto removed = database::remove_result(database_, id);
    if (!removed) {
        logging::loggers::result_queue()->error(
            "failed removing result {}: {}; it is not sent again by this process", id,
            removed.error().message);
    }
    return removed;
}

FlushStep ResultQueue::drop(std::int64_t id) {
    // A row whose removal failed is out of the queue all the same (the table
    // hides it): the flush goes on without sending it again.
    removeQueuedResult(id);
    return FlushStep::GoOn;
}

std::expected<void, std::string> ResultQueue::storeResult(
    const zelto::pimpl::TestResult& last_result) {
    auto document = web_service::save_result::request_from_result(
        last_result, {.identity = data_.userIdentity, .credential = data_.userCredential});
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    fill_stream_values(document->streamResult, data_.streamDocument);
    // The best network is a copy taken at scan time, before network
    // information learnt the public address; the current network holds it.
    if (auto ip = web_service::save_result::public_ip(data_.network); ip && !ip->empty()) {
        document->ip = std::move(*ip);
    }
    const std::optional<std::int64_t> row = enqueueResult(*document);
    live_.emplace(LiveResult{.document = std::move(*document), .row = row});
    return {};
}

Task<void> ResultQueue::sendResult(zelto::pimpl::TestResult& last_result) {
    if (!live_) {
        if (auto stored = storeResult(last_result); !stored) {
            spdlog::default_logger_raw()->error("failed to create save result request: {}",
                                                stored.error());
            events_.emit(kResultsError);
            co_return;
        }
    }
    auto& log = logging::loggers::result_queue();
    // live_ stays set during the upload: the flush passes over its row.
    const auto reply = co_await manager_.request(live_->document, this);
    if (!live_) {
        co_return;  // forgotten while it was sent: its row is the next flush's
    }
    const LiveResult live = std::move(*live_);
    live_.reset();
    const auto remove_row = [&] {
        if (live.row) {
            removeQueuedResult(*live.row);
        }
    };
    if (reply && reply->saved()) {
        remove_row();
        complete_result(last_result, *reply);
        events_.emit(kResultsReady);
        co_return;
    }
    if (reply) {
        logging::loggers::step()->error("saveResult error, status: {}, message: {}", reply->status,
                                        reply->message.value_or(""));
        remove_row();
        events_.emit(kResultsError);
        co_return;
    }
    logging::loggers::step()->error("failed to save result: {}", reply.error().message);
    if (refused_for_good(reply.error())) {
        remove_row();
        events_.emit(kResultsError);
        co_return;
    }
    events_.emit(kResultsError);
    holdNextFlush_ = true;
    // Not delivered: the stored row waits for the next flush. One that could
    // not be stored is tried once more; the host already heard of the first
    // failure.
    if (!live.row && !enqueueResult(live.document, false)) {
        log->error("result of run {} given up: neither stored nor delivered",
                   live.document.scenarioRunId);
    }
}

}  // namespace core
