// The page-to-engine bridge without a browser: each message of the page as
// the engine loop hands it to the player run, and what it does to the live
// stream records, the events, the logs and the end of the run.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/browse/browser/browser_listener_base.h"
#include "engine/tests/web_stream/player_events.h"
#include "engine/tests/web_stream/web_stream_manager.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/task_outcome.h"
#include "support/test_loop.h"

namespace {

namespace ws = test_manager::web_stream;
using utils::event_loop::ResumeReason;

// Takes the awaiter by reference, so the awaiter must outlive this coroutine. Bridge declares end
// before waiter for that reason: members are destroyed in reverse order, and the waiter goes
// first.
utils::async::Task<ResumeReason> bridge_run_end(
    utils::event_loop::AsyncAwaiter<ResumeReason>& end) {
    co_return co_await end;
}

// The stream record must exist before Bridge builds its context, which dereferences it. The limit
// of 10000 differs from the values the messages carry, such as 30000 and 45000, so a changed limit
// can be told from an untouched one.
zelto::pimpl::Test bridge_live_test() {
    zelto::pimpl::Test test;
    test.stream.emplace();
    test.config.stream.durationLimit.value = 10000;
    return test;
}

// A player run's handlers, with a wait below the manager standing for the
// run, so that how the page ends the run shows.
struct Bridge {
    // The context is given the addresses of step, test, events and phase, so these are declared
    // above it and outlive it. The manager in turn refers to the player and the context. Moving a
    // member may break this order, as members are built in the order of declaration and not of
    // this list.
    explicit Bridge(zelto_test::TestLoop& loop)
        : context(&step, {&test.config.stream, &test, &*test.stream, &events, &phase}),
          manager(&context, "/nonexistent/headless_shell", test.config.stream, player,
                  "data:text/html;charset=UTF-8;base64,", "", context, loop.delegate()),
          page(loop.delegate(), &step, nullptr),
          end(&manager),
          waiter(zelto_test::collect(bridge_run_end(end), ended)) {}

    // Hands the text straight to the handler on the test's own thread, so the effects on records,
    // events and logs can be checked as soon as it returns.
    void send(const std::string& text) { manager.handleJsAction(text, page); }
    zelto::pimpl::TestStream& stream() { return *test.stream; }

    utils::event_loop::AsyncScope step;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    zelto::pimpl::Test test = bridge_live_test();
    // Holds a compact index, not an event id, while test.step holds the id itself. The checks
    // therefore compare the two in different forms.
    event::EventId phase = event::compact_index(zelto::ZeltoEventTestStreamFetch);
    test::WebPlayer player;
    ws::PlayerContext context;
    ws::Manager manager;
    browser::BrowserListenerBase page;
    // Waits below the manager: when a message ends the manager, this wait returns the reason and
    // the waiter stores it in ended. While the run goes on, ended.finished stays false.
    utils::event_loop::AsyncAwaiter<ResumeReason> end;
    zelto_test::Outcome<ResumeReason> ended;
    utils::async::Task<void> waiter;
};

// Holds all the members that stream info needs, mime included: a later case leaves mime out and
// gets no sample, although no field of the sample is checked against it.
constexpr const char* kInfo720 =
    R"({"event":36401,"data":{"width":1280,"height":720,"host":"cdn.example","codec":"vp9",)"
    R"("codecId":"vp09","mime":"video/webm","fps":30}})";
// Kept as text so that it can be sent both ways, as a text of JSON or parsed into an object. Its
// figures differ from one another, so a value stored in the wrong field shows.
constexpr const char* kProgress =
    R"({"globalProgress":10,"currentPlayingProgress":5,"currentLoadingProgress":20,)"
    R"("bytesTransferred":1000,"durationLimit":30000})";

std::string progress_message(bool as_text) {
    nlohmann::json message = {{"event", 36410}};
    // As a text, the data is JSON inside a JSON string, its quotes escaped by dump(). Parsed
    // first, it is a plain nested object. Both forms must have the same effect.
    message["data"] = as_text ? nlohmann::json(kProgress) : nlohmann::json::parse(kProgress);
    return message.dump();
}

// The two fields that the table states for every sample. The rest, such as host or codec, is
// looked at in a case's check where it matters.
struct SampleView {
    std::uint16_t resolution;
    zelto::TestStatusType status;
    friend bool operator==(const SampleView&, const SampleView&) = default;
};

// Keeps the order and any duplicates, which the cases rely on: two samples of 720 are told apart
// only by their place.
std::vector<SampleView> bridge_samples(const zelto::pimpl::TestStream& stream) {
    std::vector<SampleView> out;
    for (const auto& sample : stream.samples) {
        out.push_back({sample.resolution, sample.status});
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints resolution and
// status instead of raw bytes.
void PrintTo(const SampleView& sample, std::ostream* out) {
    *out << sample.resolution << ":" << sample.status;
}

TEST(PageBridge, EachMessageActsOnTheRecordsEventsLogsAndTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> messages;
        // The ids in the order they were emitted, compared as a whole, so an extra or missing
        // event fails the case. Events sent after the run has ended count too: 36430 still follows
        // the failing 36440.
        std::vector<int> events;
        std::vector<SampleView> samples;
        std::vector<std::string> logs;  // fragments of captured lines, each present
        // The reason the run ended with; nullopt means that it must still be waiting after the
        // last message.
        std::optional<ResumeReason> end;
        // May be nullptr where the columns above say enough; the loop then skips it.
        std::function<void(Bridge&)> check;
    };
    constexpr auto none = zelto::TestStatusNone;
    const Case cases[] = {
        {"progress with its data as an object",
         {progress_message(false)},
         {36410},
         {},
         {},
         std::nullopt,
         [](Bridge& b) {
             EXPECT_EQ(b.stream().globalProgress, 10.0);
             EXPECT_EQ(b.stream().currentPlayingProgress, 5.0);
             EXPECT_EQ(b.stream().currentLoadingProgress, 20.0);
             EXPECT_EQ(b.stream().bytesTransferred, 1000U);
             EXPECT_EQ(b.test.globalBytesTransferred, 1000U);
             // The page can also change the run's configuration: the limit rises from the
             // fixture's 10000 to the 30000 of the message.
             EXPECT_EQ(b.test.config.stream.durationLimit.value, 30000U);
         }},
        {"progress with its data as a text of JSON, twice: the total grows by the difference",
         {progress_message(true), progress_message(true)},
         {36410, 36410},
         {},
         {},
         std::nullopt,
         [](Bridge& b) {
             EXPECT_EQ(b.stream().bytesTransferred, 1000U);
             // The page reports running totals, not increments. The first message adds 1000 - 0,
             // the second 1000 - 1000, so the total stays at 1000 and not 2000.
             EXPECT_EQ(b.test.globalBytesTransferred, 1000U);
             EXPECT_EQ(b.test.config.stream.durationLimit.value, 30000U);
         }},
        {"progress that does not read changes nothing",
         {progress_message(false),
          R"({"event":36410,"data":{"globalProgress":50,"durationLimit":1}})"},
         {36410, 36410},
         {},
         {"[test_manager.web_stream] [error] failed to deserialize event data "
          "[json.exception.out_of_range.403] key 'currentPlayingProgress' not found"},
         std::nullopt,
         [](Bridge& b) {
             // The second message does carry a globalProgress of 50 and a limit of 1, but lacks
             // another key. Nothing of it is stored, so the values of the first message remain,
             // though its event is still emitted.
             EXPECT_EQ(b.stream().globalProgress, 10.0);
             EXPECT_EQ(b.test.globalBytesTransferred, 1000U);
             EXPECT_EQ(b.test.config.stream.durationLimit.value, 30000U);
         }},
        {"no action is sendEvent; the event may come as a text",
         {R"({"event":"36430","data":{"wait":700}})"},
         {36430},
         {},
         {},
         std::nullopt,
         [](Bridge& b) { EXPECT_EQ(b.stream().timeBeforeNextResolution, 700U); }},
        {"a null action is ignored",
         {R"({"action":null,"event":36430,"data":{"wait":700}})"},
         {},
         {},
         {},
         std::nullopt,
         [](Bridge& b) { EXPECT_EQ(b.stream().timeBeforeNextResolution, 0U); }},
        {"JSON that is no object reads as a message without event",
         {"42", "[1,2]", R"("text")"},
         {},
         {},
         {"[test_manager.web_stream] [error] missing event value in javascript event"},
         std::nullopt,
         nullptr},
        {"an unknown action is ignored, its jsLog still kept",
         {R"({"action":"ping","jsLog":"first"})", R"({"action":"ping","jsLog":{"n":1}})",
          R"({"action":"ping"})"},
         {},
         {},
         {},
         std::nullopt,
         [](Bridge& b) { EXPECT_EQ(b.manager.pageLog(), R"({"n":1})"); }},
        {"text that is no JSON, or a member of the wrong kind, drops the message",
         {"{not json", R"({"event":36430,"data":[1],"jsLog":"kept?"})"},
         {},
         {},
         {"[test_manager.web_stream] [error] event deserialization error: "
          "[json.exception.parse_error.101]",
          "[test_manager.web_stream] [error] event deserialization error: "
          "[json.exception.type_error.302] type must be string, but is array"},
         std::nullopt,
         [](Bridge& b) { EXPECT_EQ(b.manager.pageLog(), ""); }},
        {"stream info appends a sample; two for one height give two samples, and a "
         "sample then replaces the first of them",
         {kInfo720, kInfo720,
          R"({"event":36420,"data":{"status":1001,"resolution":720,"bytesTransferred":5000,)"
          R"("performanceRate":80.5}})"},
         {36401, 36401, 36420},
         {{720, zelto::TestStatusOk}, {720, none}},
         {},
         std::nullopt,
         [](Bridge& b) {
             const auto& first = b.stream().samples.at(0);
             EXPECT_EQ(first.performanceRate, 80.5);
             // The info had set this host to cdn.example. That it is empty now shows that the
             // page's sample replaced the whole record and was not merged into it.
             EXPECT_EQ(first.serverHost, "");  // the page's sample as it came
             // Untouched by the sample message, as only the first match for 720 is replaced; it
             // still holds what the stream info gave it.
             const auto& second = b.stream().samples.at(1);
             EXPECT_EQ(second.serverHost, "cdn.example");
             EXPECT_EQ(second.width, 1280U);
             EXPECT_EQ(second.fps, 30U);
             EXPECT_EQ(second.codec, "vp9");
             EXPECT_EQ(second.codecId, "vp09");
             EXPECT_EQ(b.stream().bytesTransferred, 5000U);
             EXPECT_EQ(b.test.globalBytesTransferred, 5000U);
         }},
        {"stream info without mime appends nothing",
         {R"({"event":36401,"data":{"width":1280,"height":720,"host":"h","codec":"c",)"
          R"("codecId":"i","fps":30}})"},
         {36401},
         {},
         {"[test_manager.web_stream] [error] failed to deserialize event data "
          "[json.exception.out_of_range.403] key 'mime' not found"},
         std::nullopt,
         nullptr},
        {"a sample that did not finish brings no bytes; one of a new resolution is "
         "appended with a warning",
         {R"({"event":36420,"data":{"status":1003,"resolution":480,"bytesTransferred":7}})"},
         {36420},
         {{480, zelto::TestStatusError}},
         {"[step] [warning] no stream info update emitted for sample at resolution 480"},
         std::nullopt,
         [](Bridge& b) {
             // The message says 7 bytes, but its status of 1003 is an error, so neither the
             // stream's count nor the total takes them.
             EXPECT_EQ(b.stream().bytesTransferred, 0U);
             EXPECT_EQ(b.test.globalBytesTransferred, 0U);
         }},
        {"a sample that does not read appends nothing",
         {R"({"event":36420,"data":"{\"resolution\":\"x\"}"})", R"({"event":36420})"},
         {36420, 36420},
         {},
         {"[test_manager.web_stream] [error] failed to deserialize event data "
          "invalid stoll argument",
          "[test_manager.web_stream] [error] missing 'data' in event"},
         std::nullopt,
         nullptr},
        {"set-config switches the phase; without data durationLimit stays",
         {R"({"event":36300})", R"({"event":36300,"data":{"durationLimit":"x"}})"},
         {36300, 36300},
         {},
         {"[test_manager.web_stream] [error] missing 'data' in event",
          "[step] [info] js switching to step ZeltoEventTestStreamSetConfig"},
         std::nullopt,
         [](Bridge& b) {
             // The first message has no data and the second gives the limit as the text "x".
             // Neither changes the limit, yet the phase switches all the same.
             EXPECT_EQ(b.test.config.stream.durationLimit.value, 10000U);
             EXPECT_EQ(b.test.step, zelto::ZeltoEventTestStreamSetConfig);
             EXPECT_EQ(b.phase, event::compact_index(zelto::ZeltoEventTestStreamSetConfig));
         }},
        {"set-config with data sets durationLimit",
         {R"({"event":36300,"data":{"durationLimit":45000}})"},
         {36300},
         {},
         {},
         std::nullopt,
         [](Bridge& b) { EXPECT_EQ(b.test.config.stream.durationLimit.value, 45000U); }},
        {"a phase event of the page switches the phase and is emitted",
         {R"({"event":36500})"},
         {36500},
         {},
         {"[step] [info] js switching to step ZeltoEventTestStreamStats"},
         std::nullopt,
         [](Bridge& b) {
             EXPECT_EQ(b.test.step, zelto::ZeltoEventTestStreamStats);
             EXPECT_EQ(b.phase, event::compact_index(zelto::ZeltoEventTestStreamStats));
         }},
        {"a failing event marks the last sample, is emitted and fails the run",
         {kInfo720, R"({"event":36440})", R"({"event":36430,"data":{"wait":1}})"},
         {36401, 36440, 36430},
         {{720, zelto::TestStatusError}},
         {},
         ResumeReason::Error,
         nullptr},
        {"a failing event before any sample only is emitted and fails the run",
         {R"({"event":36440})"},
         {36440},
         {},
         {},
         ResumeReason::Error,
         nullptr},
        {"the fetch the page reports is dropped; an unknown id, or one of another family "
         "than the stream test's (an engine stop, a quit), is emitted as no event",
         {R"({"event":36100})", R"({"event":12345})", R"({"event":20020})", R"({"event":21000})"},
         {20000, 20000, 20000},
         {},
         {},
         std::nullopt,
         [](Bridge& b) {
             // None of the four messages may move the phase, so the step is still at its initial
             // value. Only three ids are recorded, because the reported fetch emits nothing at
             // all.
             EXPECT_EQ(b.test.step, zelto::ZeltoEventNone);
             // These messages are dropped silently, which the logs column cannot express: it only
             // lists lines that must be present.
             EXPECT_TRUE(zelto_test::LogCapture::lines().empty());
         }},
        {"final statistics complete the progress, take the part's figures and end the run",
         {kInfo720, R"({"event":36510,"data":{"status":1001,"performanceRateAverage":77.5,)"
                    R"("bytesTransferred":9000,"player":"ignored"}})"},
         {36401, 36410, 36510},
         {{720, none}},
         {"[step] [info] stream finished..."},
         ResumeReason::Ok,
         [](Bridge& b) {
             // The status goes to the stream part, while the 720 sample keeps the status it had.
             // The two messages give three events, since a completed progress, 36410, is emitted
             // ahead of 36510.
             EXPECT_EQ(b.stream().status, zelto::TestStatusOk);
             EXPECT_EQ(b.stream().performanceRateAverage, 77.5);
             EXPECT_EQ(b.stream().bytesTransferred, 9000U);
             // The data does name a player, but that member is not taken over from the page.
             EXPECT_EQ(b.stream().player, "");
             EXPECT_EQ(b.stream().globalProgress, 100.0);
             EXPECT_EQ(b.stream().currentPlayingProgress, 100.0);
             EXPECT_EQ(b.stream().currentLoadingProgress, 100.0);
         }},
        {"final statistics that do not read keep the figures and fail the part",
         {progress_message(false), R"({"event":36510,"data":"[1]"})"},
         {36410, 36410, 36510},
         {},
         {"[test_manager.web_stream] [error] failed to deserialize event data "
          "[json.exception.type_error.302] type must be object, but is array"},
         ResumeReason::Ok,
         [](Bridge& b) {
             // The data is valid JSON but an array, so no figures can be read. The part is marked
             // as failed and keeps the 1000 bytes reported earlier, while the run itself still
             // ends with Ok.
             EXPECT_EQ(b.stream().status, zelto::TestStatusError);
             EXPECT_EQ(b.stream().bytesTransferred, 1000U);
             EXPECT_EQ(b.stream().globalProgress, 100.0);
         }},
        {"storage: set without a value is refused, its jsLog kept; set with an object "
         "keeps its text",
         {R"({"action":"setEngineStorage","jsLog":"log"})",
          R"({"action":"setEngineStorage","engineStorage":{"b":[1],"a":"x"}})"},
         {},
         {},
         {"[test_manager.web_stream] [error] missing engineStorage in setEngineStorage action"},
         std::nullopt,
         [](Bridge& b) {
             // The log was sent along with the refused request and is kept regardless. The second
             // message has no jsLog and leaves it as it was.
             EXPECT_EQ(b.manager.pageLog(), "log");
             // An object is stored as its compact dump. The keys come out sorted, a before b,
             // because nlohmann::json keeps objects in an ordered map by default.
             EXPECT_EQ(b.manager.engineStorage(), R"({"a":"x","b":[1]})");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh loop, log and bridge, so no totals, samples or lines carry over.
        // The loop comes first because the bridge uses its delegate and must be destroyed before
        // it.
        zelto_test::TestLoop loop;
        zelto_test::LogCapture log;
        Bridge bridge(loop);
        for (const std::string& message : c.messages) {
            bridge.send(message);
        }
        EXPECT_EQ(bridge.recorder.ids, c.events);
        EXPECT_EQ(bridge_samples(bridge.stream()), c.samples);
        for (const std::string& line : c.logs) {
            EXPECT_TRUE(zelto_test::LogCapture::contains(line)) << line;
        }
        // The loop is not run between sending and this check, so the end has to reach the waiter
        // within the handling of the message.
        EXPECT_EQ(bridge.ended.finished, c.end.has_value());
        if (c.end) {
            EXPECT_EQ(bridge.ended.value, c.end);
        }
        if (c.check) {
            c.check(bridge);
        }
        // Where no message ended the run, the waiter is still suspended. Cancelling the context
        // above the manager lets the wait finish before the bridge's members are destroyed.
        if (!bridge.ended.finished) {
            bridge.context.cancel(ResumeReason::Interrupted);
        }
    }
}

}  // namespace
