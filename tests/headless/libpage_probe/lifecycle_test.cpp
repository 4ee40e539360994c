// A browser's life: stop from any thread, run ending when the child goes,
// delayed tasks, script results, the destructor's wait that ends in a kill,
// and move assignment ending the browser it replaces.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "browser_fixture.h"
#include "support/scratch_folder.h"

namespace {

using namespace headless_test;

// Signal 0 delivers nothing and only asks whether the process can be signalled. A dead child that
// nobody has waited for still counts as existing, so false for a child of this process means that
// it has ended and was reaped too.
bool process_exists(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

// This thread's children, oldest first.
std::vector<pid_t> my_children() {
    // The kernel keeps this list for each thread, so the caller has to be the thread that started
    // the children.
    std::ifstream file("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/children");
    std::vector<pid_t> pids;
    pid_t pid;
    while (file >> pid) {
        pids.push_back(pid);
    }
    return pids;
}

// Reads "pid 4711" as 4711 and gives 0 when no such line was logged. Callers must rule out 0
// before using the result, because kill takes 0 as the caller's whole process group.
pid_t pid_from_logs(const RecordingListener& listener) {
    for (const std::string& log : listener.logs) {
        if (log.starts_with("pid ")) {
            return static_cast<pid_t>(std::stol(log.substr(4)));
        }
    }
    return 0;
}

// Gives stop() the shape of a plain function with a void* argument, as post_task takes it. The
// browser must still be at that address when the task runs.
struct Stopper {
    static void stop(void* browser) { static_cast<page_probe::Browser*>(browser)->stop(); }
};

class Lifecycle : public BrowserTest {};

TEST_F(Lifecycle, StopFromAnotherThreadBeforeOrDuringRunEndsRun) {
    for (const bool before_run : {true, false}) {
        SCOPED_TRACE(before_run ? "before run" : "during run");
        RecordingListener listener;
        page_probe::Browser browser = launch("observe;serve", listener);
        std::thread stopper;
        if (before_run) {
            // Joined at once, so stop has returned before run begins.
            std::thread([&] { browser.stop(); }).join();
        } else {
            // The thread starts inside run but is kept outside the callback, so it can be joined
            // after run. Destroying a thread that is still joinable would end the test program.
            listener.when_ready = [&] { stopper = std::thread([&] { browser.stop(); }); };
        }
        browser.run();
        if (stopper.joinable()) {
            stopper.join();
        }
        // A stop that comes first may end run before the browser is ready, so both 0 and 1 are
        // right.
        EXPECT_LE(listener.ready, 1);
    }
}

TEST_F(Lifecycle, ScriptResultsComeBackOnTheLibraryThreadWhateverTheirSize) {
    // The sizes are that of "1+2" and 204800 bytes. With "result of " in front, the larger answer
    // comes back as 204810 characters.
    for (const std::size_t size : {std::size_t{3}, std::size_t{200} * 1024}) {
        SCOPED_TRACE(size);
        const std::string script = size == 3 ? "1+2" : std::string(size, 'x');
        // The callback is a lambda without captures, handed over with one pointer, so all it reads
        // or writes has to be reachable from this struct. The browser is filled in after launch.
        struct Result {
            page_probe::Browser* browser;
            std::string text;
            std::thread::id thread;
        } result{nullptr, {}, {}};
        RecordingListener listener;
        page_probe::Browser browser = launch("observe;serve", listener);
        result.browser = &browser;
        listener.when_ready = [&] {
            browser.execute_javascript(script.c_str(), {[](void* r, const char* text) {
                                                            auto* out = static_cast<Result*>(r);
                                                            out->text = text;
                                                            out->thread =
                                                                std::this_thread::get_id();
                                                            // This is the test's only stop, so run ends through
                                                            // the arrival of the result.
                                                            out->browser->stop();
                                                        },
                                                        &result});
        };
        browser.run();
        EXPECT_EQ(result.text, "result of " + script);
        // The callback ran on the thread that called run, which is this one.
        EXPECT_EQ(result.thread, std::this_thread::get_id());
    }
}

TEST_F(Lifecycle, AChildThatDiesEndsRunAndDropsPendingScriptResults) {
    struct Case {
        const char* what;
        const char* script;  // a "pid" line gets a script sent, then the child killed
    };
    const Case cases[] = {
        {"killed", "observe;silent-scripts;pid;serve"},
        {"killed while another process holds its connections",
         "observe;hold-channel;silent-scripts;pid;serve"},
        {"ended by itself before Observe", "exit 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StderrCapture errors;
        RecordingListener listener;
        // Declared before the browser, and so destroyed after it: the pointer held by the pending
        // callback stays valid through the browser's destructor.
        bool answered = false;
        page_probe::Browser browser = launch(c.script, listener);
        // The script is sent before the kill, so its result is still outstanding when the child
        // dies. The "exit 3" case logs no pid and sends no script; it only checks that run
        // returns.
        listener.when_log = [&](const std::string& line) {
            if (line.starts_with("pid ")) {
                browser.execute_javascript(
                    "never",
                    {[](void* a, const char*) { *static_cast<bool*>(a) = true; }, &answered});
                ::kill(static_cast<pid_t>(std::stol(line.substr(4))), SIGKILL);
            }
        };
        browser.run();  // no stop
        EXPECT_FALSE(answered);
    }
}

// What a child and its chromium leave in TMPDIR (chromium's single-instance
// folder stays whenever chromium is killed) goes with the browser.
TEST_F(Lifecycle, EachChildHasATemporaryFolderOfItsOwnThatGoesWithTheBrowser) {
    struct Case {
        const char* what;
        const char* script;  // a "pid" line gets the child killed
    };
    const Case cases[] = {
        {"stopped", "observe;tmpdir;serve"},
        {"killed", "observe;tmpdir;pid;serve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const zelto_test::ScratchFolder shared;
        // Has to be set before launch, since the child's folder is made inside the TMPDIR in force
        // at that time.
        const zelto_test::ScopedEnv tmpdir("TMPDIR", shared.path().string());
        RecordingListener listener;
        // Held in an optional so that reset() can run the destructor at a chosen point, while the
        // shared folder is still there to be looked at.
        std::optional<page_probe::Browser> browser(launch(c.script, listener));
        listener.browser = &*browser;
        std::filesystem::path child_tmpdir;
        listener.when_log = [&](const std::string& line) {
            if (line.starts_with("tmpdir ")) {
                child_tmpdir = line.substr(7);
                // A script without a "pid" step is ended by stop; with one, the run goes on until
                // the kill below ends it.
                if (std::string(c.script).find("pid") == std::string::npos) {
                    browser->stop();
                }
            } else if (line.starts_with("pid ")) {
                ::kill(static_cast<pid_t>(std::stol(line.substr(4))), SIGKILL);
            }
        };
        browser->run();
        EXPECT_EQ(child_tmpdir.parent_path(), shared.path());
        // The folder outlasts run, even when the child was killed; its removal belongs to the
        // destructor.
        EXPECT_TRUE(std::filesystem::exists(child_tmpdir / "org.chromium.Chromium.fake"));
        browser.reset();
        EXPECT_TRUE(std::filesystem::is_empty(shared.path()));
    }
}

TEST_F(Lifecycle, AChildThatIgnoresShutdownIsKilledAboutOneSecondIntoTheDestructor) {
    StderrCapture errors;
    RecordingListener listener;
    std::optional<page_probe::Browser> browser(
        launch("observe;ignore-shutdown;pid;serve", listener));
    listener.browser = &*browser;
    listener.when_log = [&](const std::string& line) {
        if (line.starts_with("pid ")) {
            browser->stop();
        }
    };
    browser->run();  // ends when the child closes its connections
    const pid_t pid = pid_from_logs(listener);
    ASSERT_GT(pid, 0);
    // The child is still alive after run, so the wait measured below is spent on a living process.
    ASSERT_TRUE(process_exists(pid));

    const auto start = std::chrono::steady_clock::now();
    browser.reset();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound leaves 100 ms of slack under one second. There is no upper bound, so a busy
    // machine does not fail the test.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_FALSE(process_exists(pid));
    EXPECT_TRUE(errors.has("did not end; killing it")) << errors.text();
}

TEST_F(Lifecycle, AChildThatNeverAnswersShutdownStillEndsRunAndIsKilled) {
    StderrCapture errors;
    RecordingListener listener;
    std::optional<page_probe::Browser> browser(launch("observe;mute-shutdown;pid;serve", listener));
    listener.browser = &*browser;
    listener.when_log = [&](const std::string& line) {
        if (line.starts_with("pid ")) {
            browser->stop();
        }
    };
    browser->run();  // the child keeps its connections open and says nothing
    // Checked before reset(), which shows that run itself gave up waiting and reported it, not the
    // destructor.
    EXPECT_TRUE(errors.has("did not answer Shutdown")) << errors.text();
    const pid_t pid = pid_from_logs(listener);
    ASSERT_GT(pid, 0);
    browser.reset();
    EXPECT_FALSE(process_exists(pid));
}

TEST_F(Lifecycle, AChildThatNeverAnswersObserveNeverMakesTheBrowserReady) {
    RecordingListener listener;
    page_probe::Browser browser = launch("observe-silent;serve", listener);
    // Asked for ahead of run, because no ready callback will come from which to stop.
    browser.stop();
    browser.run();
    EXPECT_EQ(listener.ready, 0);
}

TEST_F(Lifecycle, DelaysTooLongToCountWaitAsLongAsCanBeCountedInsteadOfRunningAtOnce) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The longest delay whose nanoseconds fit a signed 64-bit count: 9223372036854775
    // microseconds.
    constexpr std::uint64_t kLongestInMicroseconds =
        std::numeric_limits<std::int64_t>::max() / 1000;
    RecordingListener listener;
    page_probe::Browser browser = launch("observe;serve", listener);
    int ran = 0;
    const page_probe::Function<> count{[](void* n) { ++*static_cast<int*>(n); }, &ran};
    // Multiplied by 1000 in 64 bits, these delays would wrap: kMax / 1000 + 1 to 384 ns, 2^62 to
    // exactly 0, and kMax and kLongestInMicroseconds + 1 to negative values, all due at once.
    // kLongestInMicroseconds itself fits, but overflows when added to a clock reading that is
    // already large enough.
    for (const std::uint64_t delay : {kMax, kMax / 1000 + 1, kLongestInMicroseconds + 1,
                                      kLongestInMicroseconds, std::uint64_t{1} << 62}) {
        browser.post_task(count, delay);
    }
    browser.post_task(count);
    // A short delay puts the stop behind the undelayed task and behind any long delay that wrapped
    // to zero, which would then show up in the count.
    browser.post_task({&Stopper::stop, &browser}, 5);
    browser.run();
    EXPECT_EQ(ran, 1) << "only the undelayed task";
}

TEST_F(Lifecycle, MoveAssignmentEndsTheHeldBrowserBeforeTakingTheOther) {
    RecordingListener first_listener;
    RecordingListener second_listener;
    page_probe::Browser held = launch("observe;serve", first_listener);
    page_probe::Browser incoming = launch("observe;serve", second_listener);
    // Oldest first, so the first entry is the child of held and the second that of incoming.
    const std::vector<pid_t> children = my_children();
    ASSERT_EQ(children.size(), 2u);

    held = std::move(incoming);
    EXPECT_FALSE(process_exists(children[0])) << "the first child was waited for";
    EXPECT_TRUE(process_exists(children[1]));

    // Moves the browser once more before it has ever run. The callbacks must name the final
    // object, since held no longer owns the child.
    page_probe::Browser moved(std::move(held));
    second_listener.browser = &moved;
    second_listener.when_ready = [&] { moved.stop(); };
    moved.run();
    EXPECT_EQ(second_listener.ready, 1);
}

}  // namespace
