// When the page session starts the screencast: chromium's capture slows the
// first paint it would measure, so frames start at the main frame's first
// paint, or once the load is reported or failed for a page that never paints.
#include "page_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devtools_connection.h"
#include "page_events.h"
#include "poll_loop.h"
#include "shell_log.h"

namespace {

namespace hs = headless_shell;
using hs::Json;

// Chromium's end of the DevTools pipe: answers every command at once (the
// page's target "T", session "S"; Page.navigate as told) and sends events.
class FakeDevtools {
public:
    // Both pipes are non-blocking, because the fake and the session share one thread and one loop:
    // a blocking read on an empty pipe would hang the test. The fake watches the read end of the
    // command pipe, so it answers only while the loop runs.
    explicit FakeDevtools(hs::PollLoop& loop) : loop_(loop) {
        ::pipe2(commands_, O_CLOEXEC | O_NONBLOCK);
        ::pipe2(answers_, O_CLOEXEC | O_NONBLOCK);
        loop_.watch(commands_[0], POLLIN, [this](short) { read_commands(); });
    }
    // The watch goes before the descriptors close, so the loop never polls a closed one. Session
    // declares the loop before the fake and the connection after it, so the loop is still alive
    // here and the connection is already gone.
    ~FakeDevtools() {
        loop_.unwatch(commands_[0]);
        for (int fd : {commands_[0], commands_[1], answers_[0], answers_[1]}) {
            ::close(fd);
        }
    }
    // The two ends handed to the connection still belong to the fake, whose destructor closes
    // them.
    int to_browser() const { return commands_[1]; }
    int from_browser() const { return answers_[0]; }

    // Method names in the order the commands arrived; the benchmark test compares positions in it.
    std::vector<std::string> methods;
    // Read when Page.navigate arrives, so a test that wants another answer sets it before
    // observe(). Its ids match those lifecycle() sends for the main frame: frame "T", loader "L".
    Json navigate_result = {{"frameId", "T"}, {"loaderId", "L"}};

    bool sent(const std::string& method) const {
        return std::find(methods.begin(), methods.end(), method) != methods.end();
    }
    // Writes to the pipe at once, but the session sees the event when the loop next runs, so
    // settle() has to follow before a test checks the outcome.
    void lifecycle(const std::string& frame, const std::string& name) {
        send({{"method", "Page.lifecycleEvent"},
              {"sessionId", "S"},
              {"params",
               {{"frameId", frame}, {"loaderId", "L"}, {"name", name}, {"timestamp", 1.0}}}});
    }

private:
    void read_commands() {
        char buffer[65536];
        ssize_t n;
        // Reads until the pipe is empty, where the non-blocking read gives -1. A command cut by
        // the end of a read stays in the framer until its NUL byte arrives.
        while ((n = ::read(commands_[0], buffer, sizeof buffer)) > 0) {
            framer_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        while (auto text = framer_.next()) {
            const Json command = Json::parse(*text);
            const std::string method = command.at("method");
            methods.push_back(method);
            // Commands without a case below succeed with an empty result, so the session's setup
            // can go on.
            Json result = Json::object();
            if (method == "Target.createTarget") {
                result = {{"targetId", "T"}};
            } else if (method == "Target.attachToTarget") {
                result = {{"sessionId", "S"}};
            } else if (method == "Page.navigate") {
                result = navigate_result;
            } else if (method == "Runtime.evaluate") {
                // The outer "result" is the command's answer and the inner one the script's value.
                // settle() waits for this answer.
                result = {{"result", {{"type", "number"}, {"value", 1}}}};
            }
            send({{"id", command.at("id")}, {"result", result}});
        }
    }
    void send(const Json& message) {
        // The NUL byte ends a message on the DevTools pipe. It is part of the string, so
        // text.size() below counts it.
        const std::string text = message.dump() + '\0';
        ASSERT_EQ(::write(answers_[1], text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }

    hs::PollLoop& loop_;
    int commands_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    hs::NulFramer framer_;
};

// Counts failed loads and drops everything else. It never has a frame slot to give.
class NoEvents final : public hs::PageEvents {
public:
    int failures = 0;
    void page_loaded(const hs::PageResult&) override {}
    void page_load_failed() override { ++failures; }
    void console_message(const hs::ConsoleMessage&) override {}
    void page_message(const std::string&) override {}
    std::optional<hs::FrameSlot> take_frame_slot() override { return std::nullopt; }
    void send_frame(const hs::FrameSlot&, std::int64_t) override {}
    void give_back_frame_slot(const hs::FrameSlot&) override {}
};

// Members are built in the order they are declared, so the connection exists before the session
// its event callback uses. That holds because the fake sends nothing until it reads a command in a
// running loop or a test calls lifecycle().
struct Session {
    explicit Session(hs::Screencast screencast)
        : devtools(
              loop, log, fake.to_browser(), fake.from_browser(),
              [this](std::string_view method, const Json& params, std::string_view id) {
                  session.on_event(method, params, id);
              },
              [] {}),
          session(loop, devtools, events, log, screencast) {}

    // Runs the loop until `done` has been called (at once or later).
    void run_until_called(const std::function<void(std::function<void()>)>& start) {
        bool called = false;
        // Tells the two ways of being called apart: inside start() there is no running loop to
        // quit, and the loop below is then skipped; later, the callback has to quit the loop to
        // get back here.
        bool running = false;
        start([&] {
            called = true;
            if (running) {
                loop.quit();
            }
        });
        running = true;
        // Without an answer the test fails after 30 seconds instead of hanging. Setting `called`
        // ends the loop below too.
        const auto watchdog = loop.add_timer(std::chrono::seconds(30), [&] {
            ADD_FAILURE() << "no answer";
            called = true;
            loop.quit();
        });
        while (!called) {
            loop.run();
        }
        // The timer's callback refers to this function's locals, so it must not outlive the call.
        loop.cancel_timer(watchdog);
    }
    // Runs until everything the fake sent so far has been handled (the
    // answer to a script sent now comes after it) and the commands sent
    // meanwhile have reached the fake (a second script's come after them).
    void settle() {
        for (int round = 0; round < 2; ++round) {
            run_until_called([&](std::function<void()> done) {
                session.evaluate("1", [done](std::string) { done(); });
            });
        }
    }
    void prepare_and_observe() {
        run_until_called([&](std::function<void()> done) {
            session.prepare(64, 32, [done](const std::string&) { done(); });
        });
        run_until_called([&](std::function<void()> done) {
            session.observe({.url = "http://page.test/", .second_url = {}, .text = {}}, done);
        });
        // observe() may call back before the fake has read its commands. Once settled,
        // Page.navigate is recorded and its answer handled, so lifecycle events sent next follow
        // the navigation.
        settle();
    }

    hs::PollLoop loop;
    FakeDevtools fake{loop};
    NoEvents events;
    hs::ShellLog log;
    hs::DevtoolsConnection devtools;
    hs::PageSession session;
};

TEST(PageSession, TheScreencastStartsAtTheMainFramesFirstPaintOrAFailedLoad) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> lifecycle;  // frame, name
        bool navigation_refused;
        bool started;
    };
    // "T" is the main frame, being the frame the navigation's answer names; "F" stands for a
    // child. The first row ends at the load event with no paint, which must not start the
    // screencast by itself.
    const Case cases[] = {
        {"loading", {{"T", "init"}, {"T", "DOMContentLoaded"}, {"T", "load"}}, false, false},
        {"a child frame's paint",
         {{"F", "firstPaint"}, {"F", "firstContentfulPaint"}},
         false,
         false},
        {"the first paint", {{"T", "init"}, {"T", "firstPaint"}}, false, true},
        {"the first contentful paint", {{"T", "init"}, {"T", "firstContentfulPaint"}}, false, true},
        {"a refused navigation", {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(hs::Screencast::kFromFirstPaint);
        if (c.navigation_refused) {
            s.fake.navigate_result = {{"frameId", "T"}, {"errorText", "net::ERR_FAILED"}};
        }
        s.prepare_and_observe();
        // A refused navigation has already failed inside prepare_and_observe(), so its screencast
        // may have started by now and the check would not hold.
        if (!c.navigation_refused) {
            EXPECT_FALSE(s.fake.sent("Page.startScreencast"));
        }
        for (const auto& [frame, name] : c.lifecycle) {
            s.fake.lifecycle(frame, name);
        }
        s.settle();
        EXPECT_EQ(s.fake.sent("Page.startScreencast"), c.started);
        // The refused navigation must be reported exactly once, and the rows without a paint must
        // not count as failures.
        EXPECT_EQ(s.events.failures, c.navigation_refused ? 1 : 0);
    }
}

TEST(PageSession, TheBenchmarksScreencastsStartWithThePageOrNever) {
    for (const hs::Screencast mode : {hs::Screencast::kFromStart, hs::Screencast::kOff}) {
        Session s(mode);
        s.prepare_and_observe();
        // This paint would start the screencast in the first-paint mode, so the check for kOff
        // means something.
        s.fake.lifecycle("T", "firstPaint");
        s.settle();
        const auto started =
            std::find(s.fake.methods.begin(), s.fake.methods.end(), "Page.startScreencast");
        const auto navigated =
            std::find(s.fake.methods.begin(), s.fake.methods.end(), "Page.navigate");
        if (mode == hs::Screencast::kFromStart) {
            // Both iterators point into the same vector, so the smaller one is the earlier
            // command. A screencast that never started gives end(), which is less than nothing,
            // and the check fails.
            EXPECT_LT(started, navigated);
        } else {
            EXPECT_EQ(started, s.fake.methods.end());
        }
    }
}

}  // namespace
