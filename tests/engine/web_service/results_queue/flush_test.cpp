// Flushing the results queue against the local web service: order, events and
// Info members, which rows go and which stay, and when a flush is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "queue_fixture.h"
#include "support/log_capture.h"

namespace {

using queue_test::document;
using queue_test::kStart;
using queue_test::kStop;
using queue_test::kUnnecessary;
using queue_test::kUpdated;
using queue_test::Seen;
using web_service_test::log_lines;
using zelto_test::peers::WebServiceReply;

class FlushTest : public queue_test::QueueTest {};

TEST_F(FlushTest, AFlushSendsOldestFirstWithTokenAndEmptiesTheQueue) {
    for (const char* run : {"run-1", "run-2", "run-3"}) {
        push(document(run));
    }

    ASSERT_TRUE(run_flush(false));

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-1", "run-2", "run-3"}));
    for (const auto& request : peer.requests_of("saveResult")) {
        EXPECT_EQ(request.body.value("token", ""), *tokens.answer);
    }
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kStart, true, 3},
                                                    {kUpdated, true, 2},
                                                    {kUpdated, true, 1},
                                                    {kUpdated, true, 0},
                                                    {kStop, false, 0}}));
}

// A reply that refuses the document for good removes its row at once, named
// in the log; one that did not deliver it keeps the row and ends the flush.
TEST_F(FlushTest, ARefusedRowIsDroppedAtOnceAnUndeliveredOneIsKept) {
    struct Case {
        const char* name;
        WebServiceReply reply;
        bool dropped;
    };
    const Case cases[] = {
        {"status not OK",
         {.body = {{"Status", "ERROR"}, {"GlobalStatus", "Error"}, {"Message", "try later"}}},
         true},
        {"not found", {.status = 404}, true},
        {"gone", {.status = 410}, true},
        {"server error", {.status = 500}, false},
        {"unavailable", {.status = 503}, false},
        {"too many requests", {.status = 429}, false},
        {"no answer", {.drop = true}, false},
        {"cut short", {.raw_body = std::string("{\"Sta")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*database).connection().exec("DELETE FROM results");
        zelto_test::LogCapture::clear();
        flush_events.seen.clear();
        push(document("run-1"));
        push(document("run-2"));
        peer.script("saveResult", c.reply);

        ASSERT_TRUE(run_flush());

        if (c.dropped) {
            EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{}));
            const auto errors = log_lines("result-queue", "error");
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].ends_with("(run run-1)")) << errors[0];
        } else {
            EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-1", "run-2"}));
            EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kStart, true, 2}, {kStop, false, 2}}));
        }
    }
}

// A host that runs one series per process builds a new queue each time: a
// refused row must not come back at the next start.
TEST_F(FlushTest, ARowRefusedOnceIsPostedOnceOverTwoEngineRuns) {
    push(document("refused"));
    peer.set_default("saveResult",
                     {.body = {{"Status", "ERROR"}, {"GlobalStatus", "Error"}, {"Message", "no"}}});

    for (int run = 0; run < 2; ++run) {
        queue = std::make_unique<core::ResultQueue>(&root, *manager, events, *database, data);
        run_flush(false);
    }

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"refused"}));
    EXPECT_EQ(queued(), 0);
}

TEST_F(FlushTest, AnUnreachableServiceStopsTheFlushAndKeepsEveryRow) {
    push(document("run-1"));
    push(document("run-2"));
    peer.script("saveResult", {.status = 500});

    ASSERT_TRUE(run_flush());

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-1"}));
    EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-1", "run-2"}));
    EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kStart, true, 2}, {kStop, false, 2}}));
}

// Neither a row that no longer parses nor one the service rejects as a bad
// request may block every later flush.
TEST_F(FlushTest, RowsTheServiceCanNeverTakeAreRemovedAndTheFlushGoesOn) {
    ASSERT_TRUE(database::push_result(*database, "{\"scenarioRunId\": truncated"));
    push(document("rejected"));
    push(document("run-3"));
    peer.script("saveResult", {.status = 400});

    ASSERT_TRUE(run_flush());

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"rejected", "run-3"}));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kStart, true, 3},
                                                    {kUpdated, true, 2},
                                                    {kUpdated, true, 1},
                                                    {kUpdated, true, 0},
                                                    {kStop, false, 0}}));
    const auto errors = log_lines("result-queue", "error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("removing unreadable result 1: ")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("removing result 2 rejected by the web service: "))
        << errors[1];
}

// Rows the service took whose removal cannot be written (a full disk) stay
// in the file, but this process sends none of them again: not the same flush,
// not a later one, not the queue of a later engine start. Once the disk has
// room their deletion goes through, still without an upload.
TEST_F(FlushTest, RowsWhoseRemovalCannotBeWrittenAreNeverSentAgainByThisProcess) {
    push(document("run-1"));
    push(document("run-2"));
    (*database).connection().exec(
        "CREATE TRIGGER disk_full BEFORE DELETE ON results BEGIN "
        "SELECT RAISE(FAIL, 'database or disk is full'); END");

    ASSERT_TRUE(run_flush());

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-1", "run-2"}));
    EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-1", "run-2"}));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(flush_events.seen,
              (std::vector<Seen>{
                  {kStart, true, 2}, {kUpdated, true, 1}, {kUpdated, true, 0}, {kStop, false, 0}}));

    // A later flush, and the queue of the next engine start in this process.
    ASSERT_TRUE(run_flush());
    queue = std::make_unique<core::ResultQueue>(&root, *manager, events, *database, data);
    ASSERT_TRUE(run_flush(false));
    EXPECT_EQ(sent_run_ids().size(), 2u);
    EXPECT_EQ(flush_events.seen.back(), (Seen{kUnnecessary, false, 0}));

    const auto errors = log_lines("result-queue", "error");
    ASSERT_EQ(errors.size(), 2u) << "one line per row";
    EXPECT_EQ(errors[0],
              "failed removing result 1: database or disk is full; it is not sent again by this "
              "process");

    (*database).connection().exec("DROP TRIGGER disk_full");
    ASSERT_TRUE(run_flush());
    EXPECT_TRUE(queued_run_ids().empty());
    EXPECT_EQ(sent_run_ids().size(), 2u);
}

// A flush must not interfere with a test that starts while it sends: it
// stops at the next row, and the failure of the upload in flight raises no
// event, since a web-service error event interrupts the running test.
TEST_F(FlushTest, ATestStartingDuringAFlushStopsItAndHearsNoneOfItsFailures) {
    for (const bool test_starts : {false, true}) {
        SCOPED_TRACE(test_starts ? "a test starts" : "no test");
        (*database).connection().exec("DELETE FROM results");
        data.test.reset();
        recorder.ids.clear();
        push(document("run-1"));
        push(document("run-2"));
        peer.script("saveResult", {.status = 503, .delay = std::chrono::milliseconds(200)});
        const std::size_t sent_before = sent_run_ids().size();

        queue->flush(false);
        ASSERT_TRUE(loop.run_until([&] { return sent_run_ids().size() > sent_before; }));
        if (test_starts) {
            data.test.emplace().running = true;
        }
        ASSERT_TRUE(loop.run_until([this] { return !queue->flushing(); }));

        EXPECT_EQ(sent_run_ids().size(), sent_before + 1);
        EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-1", "run-2"}));
        const bool reported = std::ranges::any_of(recorder.ids, [](int id) {
            return id < queue_test::kStart || id > queue_test::kUnnecessary;
        });
        EXPECT_EQ(reported, !test_starts);
    }
}

// The engine's stop waits for the document in flight: cut off, the service
// could store it while its row stays, and the next engine would send it again.
TEST_F(FlushTest, FinishingWaitsForTheDocumentInFlightAndStartsNoFlushAfter) {
    push(document("run-1"));
    push(document("run-2"));
    peer.script("saveResult",
                {.body = peer.default_body("saveResult"), .delay = std::chrono::milliseconds(300)});
    queue->flush(true);
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("saveResult").empty(); }));

    auto finishing = queue->finish();
    ASSERT_TRUE(loop.run_until([&] { return finishing.done(); }));

    EXPECT_FALSE(queue->flushing());
    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-1"}));
    EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-2"}));
    flush_events.seen.clear();
    queue->flush(true);
    EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kUnnecessary, false, 1}}));
}

TEST_F(FlushTest, AFlushAskedWhileFlushingIsUnnecessary) {
    push(document("run-1"));
    peer.script("saveResult",
                {.body = peer.default_body("saveResult"), .delay = std::chrono::milliseconds(200)});

    queue->flush(true);
    ASSERT_TRUE(queue->flushing());
    queue->flush(true);
    ASSERT_TRUE(loop.run_until([this] { return !queue->flushing(); }));

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-1"}));
    EXPECT_EQ(
        flush_events.seen,
        (std::vector<Seen>{
            {kStart, true, 1}, {kUnnecessary, true, 1}, {kUpdated, true, 0}, {kStop, false, 0}}));
}

TEST_F(FlushTest, DestroyingTheQueueEndsItsFlushAndKeepsTheRow) {
    push(document("run-1"));
    peer.script("saveResult",
                {.body = peer.default_body("saveResult"), .delay = std::chrono::seconds(3)});
    queue->flush(true);
    ASSERT_TRUE(loop.run_until([this] { return !peer.requests_of("saveResult").empty(); }));

    queue.reset();

    EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kStart, true, 1}, {kStop, false, 1}}));
    EXPECT_EQ(queued(), 1);
}

TEST_F(FlushTest, SendingNeedsRowsAnAvailableFamilyAndNoRunningTestUnlessForced) {
    struct Case {
        const char* name;
        bool row;
        bool force;
        bool test_running;
        std::optional<bool> ipv4;  // the record's `available`; none: no record
        std::optional<bool> ipv6;
        bool sends;
    };
    const Case cases[] = {
        {"empty queue", false, true, false, true, true, false},
        {"running test", true, false, true, true, true, false},
        {"running test, forced", true, true, true, true, true, true},
        {"test over", true, false, false, true, std::nullopt, true},
        {"no family available", true, true, false, false, false, false},
        {"no family record", true, true, false, std::nullopt, std::nullopt, false},
        {"IPv6 only", true, false, false, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*database).connection().exec("DELETE FROM results");
        flush_events.seen.clear();
        const std::size_t sent_before = sent_run_ids().size();
        if (c.row) {
            push(document(c.name));
        }
        data.test.emplace().running = c.test_running;
        data.network.ipV4.reset();
        data.network.ipV6.reset();
        if (c.ipv4) {
            data.network.ipV4.emplace().available = *c.ipv4;
        }
        if (c.ipv6) {
            data.network.ipV6.emplace().available = *c.ipv6;
        }

        ASSERT_TRUE(run_flush(c.force));

        EXPECT_EQ(sent_run_ids().size() - sent_before, c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(flush_events.seen.front().id, kStart);
        } else {
            EXPECT_EQ(flush_events.seen, (std::vector<Seen>{{kUnnecessary, false, 0}}));
            EXPECT_EQ(queued(), c.row ? 1 : 0);
        }
    }
}

TEST_F(FlushTest, AQueueThatCannotBeCountedIsLoggedWithoutEvent) {
    (*database).connection().exec("DROP TABLE results");

    queue->flush(true);

    EXPECT_FALSE(queue->flushing());
    EXPECT_TRUE(flush_events.seen.empty());
    const auto errors = log_lines("result-queue", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("failed to count result in queue: ")) << errors[0];
}

}  // namespace
