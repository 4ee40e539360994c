// What the results-queue tests share: the manager against the local web
// service, a scratch engine database, the queue, and a record of the queue's
// events with the Info members the host would read at each of them.
#pragma once

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/web_service/authentication/token_fixture.h"
#include "engine/web_service/client/service_fixture.h"
#include "engine/web_service/database/results_table.h"
#include "engine/web_service/requests/save_result_request.h"
#include "engine/web_service/results_queue/result_queue.h"

namespace queue_test {

// One event as the host sees it: its id and the two Info members.
struct Seen {
    int id;
    bool flushing;
    std::uint32_t size;

    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "{" << seen.id << ", " << seen.flushing << ", " << seen.size << "}";
    }
};

// Keeps the flush events (37300 to 37330) with Info as it stood.
class FlushEvents final : public event::EventDelegateBase {
public:
    FlushEvents(event::EventManager& manager, const core::EngineData& data) : data_(data) {
        manager.subscribe(this);
    }

    void onEvent(const event::Event& event) override {
        const int id = static_cast<int>(event.properties.definition->id);
        if (id >= zelto::ZeltoEventTestResultsQueueFlushStart &&
            id <= zelto::ZeltoEventTestResultsQueueFlushUnnecessary) {
            seen.push_back({id, data_.info.queueFlushing, data_.info.queueSize});
        }
    }

    std::vector<Seen> seen;

private:
    const core::EngineData& data_;
};

constexpr int kStart = zelto::ZeltoEventTestResultsQueueFlushStart;
constexpr int kStop = zelto::ZeltoEventTestResultsQueueFlushStop;
constexpr int kUpdated = zelto::ZeltoEventTestResultsQueueFlushUpdated;
constexpr int kUnnecessary = zelto::ZeltoEventTestResultsQueueFlushUnnecessary;

// A document told apart by its run id.
inline web_service::save_result::Request document(const std::string& run_id) {
    web_service::save_result::Request document;
    document.scenarioRunId = run_id;
    document.engineVersion = "5.0.1";
    document.os = "Debian GNU/Linux";
    return document;
}

// A request body as the queue stores it: without the token.
inline nlohmann::json without_token(nlohmann::json body) {
    body.erase("token");
    return body;
}

inline nlohmann::json json_of(const web_service::save_result::Request& document) {
    return nlohmann::json::parse(web_service::save_result::serialize(document).value());
}

class QueueTest : public web_service_test::ServiceTest {
protected:
    QueueTest() {
        data.network.ipV4.emplace().available = true;
        make_manager();
        queue = std::make_unique<core::ResultQueue>(&root, *manager, events, *database, data);
    }

    void push(const web_service::save_result::Request& document) {
        ASSERT_TRUE(database::push_result(*database,
                                          web_service::save_result::serialize(document).value()));
    }

    std::int32_t queued() { return database::count_results(*database).value(); }

    // Run ids of the queued rows, oldest first.
    std::vector<std::string> queued_run_ids() {
        std::vector<std::string> ids;
        SQLite::Statement query((*database).connection(), "SELECT data FROM results ORDER BY id");
        while (query.executeStep()) {
            ids.push_back(nlohmann::json::parse(query.getColumn(0).getString())
                              .value("scenarioRunId", std::string("?")));
        }
        return ids;
    }

    std::vector<std::string> sent_run_ids() const {
        std::vector<std::string> ids;
        for (const auto& request : peer.requests_of("saveResult")) {
            ids.push_back(request.body.value("scenarioRunId", std::string("?")));
        }
        return ids;
    }

    // Runs the loop until the flush coroutine has ended.
    bool run_flush(bool force = true) {
        queue->flush(force);
        return loop.run_until([this] { return !queue->flushing(); });
    }

    token_test::ScratchDatabase database;
    FlushEvents flush_events{events, data};
    // Last: cancels its requests while the manager and the database stand.
    std::unique_ptr<core::ResultQueue> queue;
};

}  // namespace queue_test
