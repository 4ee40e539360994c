// Sending a finished test's result at once: an accepted upload completes the
// result, and every failure queues the document, which the next flush sends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/system/netinfo/net_info_request.h"
#include "engine/web_service/requests/save_result_conversion.h"
#include "queue_fixture.h"
#include "support/log_capture.h"

namespace {

namespace save_result = web_service::save_result;
using nlohmann::json;
using queue_test::json_of;
using queue_test::without_token;
using web_service_test::log_lines;
using zelto_test::peers::WebServiceReply;

constexpr int kReady = zelto::ZeltoEventTestResultsReady;
constexpr int kError = zelto::ZeltoEventTestResultsError;

zelto::pimpl::TestResult finished_result() {
    zelto::pimpl::TestResult result;
    result.globalStatus = zelto::TestStatusOk;
    result.dateStart = 1'700'000'000;
    result.scenarioRunId = "run-live";
    result.app.appPlatform = "desktop";
    result.app.appVersion = "2.1.0";
    result.app.engineVersion = "5.0.1";
    result.device.os = "Debian GNU/Linux";
    result.config.type.value = zelto::TestType::Speed;
    return result;
}

core::StreamDocumentValues stream_values() {
    return {.streamFetchMode = 2,
            .streamMode = 1,
            .injectionVersion = "inject-3",
            .browserConsole = "console line",
            .jsLog = ""};
}

class SendResultTest : public queue_test::QueueTest {
protected:
    SendResultTest() {
        data.userIdentity = "alice";
        data.userCredential = "s3cret";
    }

    // The document the upload must carry: the converted result with the
    // stream values in its stream part.
    save_result::Request expected_document() const {
        auto document = save_result::request_from_result(result, {"alice", "s3cret"}).value();
        document.streamResult.streamFetchMode = web_service::StreamFetchMode::Browser;
        document.streamResult.streamMode = web_service::StreamMode::Browser;
        document.streamResult.injectionVersion = "inject-3";
        document.streamResult.browserConsole = "console line";
        document.streamResult.jsLog = "";
        return document;
    }

    bool send() {
        data.streamDocument = stream_values();
        auto task = queue->sendResult(result);
        return loop.run_until([&] { return task.done(); });
    }

    zelto::pimpl::TestResult result = finished_result();
};

TEST_F(SendResultTest, AnAcceptedResultIsCompletedFromTheReplyAndNotQueued) {
    json reply = peer.default_body("saveResult");
    reply["ResultId"] = 77;
    reply["ResultKey"] = "key-77";
    reply["Score"] = 4200;
    reply["MetaData"] = "{\"campaign\":1}";
    reply["Nominatim"] = {{"Full", "1 rue X, Paris"}, {"CountryIso3166", "FR"}};
    peer.script("saveResult", {.body = reply});

    ASSERT_TRUE(send());

    const auto sent = peer.requests_of("saveResult");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(without_token(sent[0].body), json_of(expected_document()));
    EXPECT_TRUE(recorder.contains(kReady));
    EXPECT_FALSE(recorder.contains(kError));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(result.resultId, 77u);
    EXPECT_EQ(result.resultKey, "key-77");
    EXPECT_EQ(result.score, 4200u);
    EXPECT_EQ(result.metadata, "{\"campaign\":1}");
    ASSERT_TRUE(result.share);
    EXPECT_EQ(result.share->twitterUrl, reply["TweetURL"]);
    ASSERT_TRUE(result.locationGeocoding);
    EXPECT_EQ(result.locationGeocoding->country, "FR");
    EXPECT_EQ(result.locationGeocoding->fullAddress, "1 rue X, Paris");
    EXPECT_EQ(result.locationGeocoding->locality, "");
}

// The service took the result but its row cannot be deleted (a full disk):
// no flush of this process sends it again.
TEST_F(SendResultTest, AnAcceptedResultWhoseRowCannotBeRemovedIsNotFlushedAgain) {
    (*database).connection().exec(
        "CREATE TRIGGER disk_full BEFORE DELETE ON results BEGIN "
        "SELECT RAISE(FAIL, 'database or disk is full'); END");

    ASSERT_TRUE(send());
    EXPECT_TRUE(recorder.contains(kReady));
    ASSERT_TRUE(run_flush());
    queue = std::make_unique<core::ResultQueue>(&root, *manager, events, *database, data);
    ASSERT_TRUE(run_flush());

    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
    EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-live"}));
    EXPECT_EQ(log_lines("result-queue", "error").size(), 1u);
}

// A result that did not reach the service is queued exactly once, reads back
// equal, and the next flush delivers it; one the service refused with a
// status is not queued (sending it again would be refused again).
TEST_F(SendResultTest, AnUndeliveredResultIsQueuedForTheNextFlushARefusedOneIsNot) {
    struct Case {
        const char* name;
        WebServiceReply reply;
        std::string log_prefix;  // on "step", at error level
        bool queued;
    };
    const Case cases[] = {
        {"unreachable", {.drop = true}, "failed to save result: ", true},
        {"server error", {.status = 503}, "failed to save result: Service Unavailable", true},
        {"bad request", {.status = 400}, "failed to save result: ", false},
        {"not found", {.status = 404}, "failed to save result: Not Found", false},
        {"refused",
         {.body = {{"Status", "ERROR"}, {"GlobalStatus", "Error"}, {"Message", "duplicate"}}},
         "saveResult error, status: ERROR, message: duplicate",
         false},
        {"refused without message",
         {.body = {{"Status", "ok"}, {"GlobalStatus", "OK"}}},
         "saveResult error, status: ok, message: ",
         false},
    };
    const save_result::Request expected = expected_document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        zelto_test::LogCapture::clear();
        peer.set_default("saveResult", c.reply);

        ASSERT_TRUE(send());

        EXPECT_TRUE(recorder.contains(kError));
        EXPECT_FALSE(recorder.contains(kReady));
        EXPECT_EQ(result.resultId, 0u);
        const auto lines = log_lines("step", "error");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with(c.log_prefix)) << lines[0];
        if (!c.queued) {
            EXPECT_EQ(queued(), 0);
            continue;
        }
        ASSERT_EQ(queued(), 1);
        const auto row = database::front_result(*database).value();
        const auto stored = save_result::parse(row.data);
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(*stored, expected);

        peer.set_default("saveResult", {.body = peer.default_body("saveResult")});
        const std::size_t sent_before = peer.requests_of("saveResult").size();
        // The flush that closes the run would meet the same failure: held
        // back; the next one sends the row.
        ASSERT_TRUE(run_flush(false));
        EXPECT_EQ(peer.requests_of("saveResult").size(), sent_before);
        ASSERT_TRUE(run_flush(false));
        const auto sent = peer.requests_of("saveResult");
        ASSERT_EQ(sent.size(), sent_before + 1);
        EXPECT_EQ(without_token(sent.back().body), json_of(expected));
        EXPECT_EQ(queued(), 0);
    }
}

// A crash while the upload waits for its answer must not lose the result: it
// is in the queue from before the request until the service accepted it. A
// flush asked meanwhile does not send that row a second time.
TEST_F(SendResultTest, TheResultIsQueuedWhileItsUploadRunsAndNoFlushSendsItMeanwhile) {
    push(queue_test::document("run-queued"));
    peer.script("saveResult",
                {.body = peer.default_body("saveResult"), .delay = std::chrono::milliseconds(300)});
    data.streamDocument = stream_values();

    auto task = queue->sendResult(result);
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("saveResult").empty(); }));
    EXPECT_EQ(queued_run_ids(), (std::vector<std::string>{"run-queued", "run-live"}));
    ASSERT_TRUE(run_flush(true));
    ASSERT_TRUE(loop.run_until([&] { return task.done(); }));

    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"run-live", "run-queued"}));
    EXPECT_TRUE(recorder.contains(kReady));
    EXPECT_EQ(queued(), 0);
}

// The engine's request time-out is 10 s and the service stored the result
// but answered after 13 s; here the same at a tenth of the scale. The upload
// waits for that answer instead of posting the document again.
TEST_F(SendResultTest, ASlowAnswerIsWaitedForAndTheResultStoredOnce) {
    queue.reset();
    make_manager(utils::network::AddressFamily::IPv4, std::nullopt, 1000);
    queue = std::make_unique<core::ResultQueue>(&root, *manager, events, *database, data);
    peer.set_default("saveResult", {.body = peer.default_body("saveResult"),
                                    .delay = std::chrono::milliseconds(1300)});

    ASSERT_TRUE(send());

    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
    EXPECT_TRUE(recorder.contains(kReady));
    EXPECT_FALSE(recorder.contains(kError));
    EXPECT_EQ(queued(), 0);
}

// The best network is copied when the scan finds the link, before network
// information asks the service for the public address; the document carries
// the address that the answer gave all the same.
TEST_F(SendResultTest, TheDocumentCarriesThePublicAddressThatNetworkInformationGave) {
    data.networkBest = data.network;
    json reply = peer.default_body("netInfo");
    reply["ISP"]["IP"] = "203.0.113.45";
    peer.script("netInfo", {.body = reply});
    network::NetInfoRequest net_info(&root, data, events, *manager);
    net_info.restart(utils::network::AddressFamily::IPv4);
    ASSERT_EQ(run(net_info.last_result()), 0);
    ASSERT_EQ(data.network.ipV4.value().address, "203.0.113.45");
    result.networkBest = data.networkBest;

    ASSERT_TRUE(send());

    const auto sent = peer.requests_of("saveResult");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.value("ip", "<none>"), "203.0.113.45");
    net_info.cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(run(net_info.wait()));
}

TEST_F(SendResultTest, AResultThatCannotBeConvertedIsNeitherSentNorQueued) {
    result.globalStatus = zelto::TestStatusNone;

    ASSERT_TRUE(send());

    EXPECT_TRUE(peer.requests_of("saveResult").empty());
    EXPECT_EQ(recorder.ids, (std::vector<int>{kError}));
    EXPECT_EQ(queued(), 0);
    EXPECT_TRUE(zelto_test::LogCapture::contains(
        "failed to create save result request: invalid global status 1000"));
}

TEST_F(SendResultTest, ADocumentThatCannotBeStoredIsReportedAsADatabaseError) {
    auto document = queue_test::document("run-\xff");

    queue->enqueueResult(document);

    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(recorder.ids, (std::vector<int>{zelto::ZeltoEventDatabaseErrorGeneral}));
    const auto errors = log_lines("result-queue", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("failed to enqueue result: ")) << errors[0];
}

}  // namespace
