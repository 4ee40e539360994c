// Whole browsers: libpage_probe starts headless_shell, which drives Debian's
// chromium, on pages of the pages peer. A launch costs seconds of processor
// time, so each test reuses its browser for several checks, moving the page
// along with scripts as the events come in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clashing_certificate.h"
#include "engine/runtime/utils/base64.h"
#include "headless/libpage_probe/browser_fixture.h"
#include "headless/libpage_probe/page_probe.h"
#include "shell.h"
#include "support/peers/http_peer.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/port_endpoints.h"
#include "support/peers/test_ca.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using zelto_test::peers::PagesPeer;

// Every browser of this file gets this size through create(), and FrameReleaser::work() derives a
// frame's length from it: 640 * 360 * 4 = 921600 bytes.
constexpr page_probe::ImageConfig kWindow{640, 360};
// Far beyond what a healthy run takes; a hung browser fails instead of
// hanging the suite.
constexpr std::uint64_t kWatchdogMs = 90'000;

std::string chromium_path() {
    // An unset and an empty variable both fall back to the shell's default path.
    const char* path = std::getenv("ZELTO_CHROMIUM_PATH");
    return path != nullptr && *path != '\0' ? path : headless_shell::kDefaultChromium;
}

std::wstring shell_path() {
    // The path is widened byte by byte, so it has to be plain ASCII.
    const std::string path = HEADLESS_SHELL_PATH;
    return std::wstring(path.begin(), path.end());
}

// The chromium browser processes that our children (the shells) started.
std::vector<pid_t> chromium_grandchildren() {
    // The table is filled completely before anything is looked up, because a child may be listed
    // ahead of its parent.
    std::map<pid_t, std::pair<pid_t, std::string>> processes;  // pid: parent, name
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // /proc also holds entries such as "meminfo". Names that start with a digit are processes,
        // and std::stoi below relies on that.
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and this read; it is then skipped.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // The name stands in parentheses and may itself contain spaces or ')', so the last ')'
        // ends it. From "42 (a) b) S 7" this takes "a) b", and the rest, "S 7", gives state S and
        // parent 7.
        const std::string comm =
            line.substr(line.find('(') + 1, line.rfind(')') - line.find('(') - 1);
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        processes[std::stoi(name)] = {parent, comm};
    }
    std::vector<pid_t> found;
    for (const auto& [pid, info] : processes) {
        const auto parent = processes.find(info.first);
        // The parent's parent must be this test. Chromium's helper processes have a chromium
        // process as parent, so their grandparent is a shell or another chromium and they are left
        // out.
        if (info.second == "chromium" && parent != processes.end() &&
            parent->second.first == ::getpid()) {
            found.push_back(pid);
        }
    }
    return found;
}

// One console message of the page, with its strings copied because the callback hands over plain
// pointers.
struct ConsoleLine {
    std::uint32_t level;
    std::string message;
    std::uint32_t line;
    std::string source;
};

// Records the browser's events and moves a scenario along: after every event
// the next steps whose condition holds run, and when the last has run the
// browser is stopped. Everything but frame releases runs on the library
// thread.
class ScenarioListener final : public page_probe::BrowserListener {
public:
    // `when` is asked again after each event until it holds, so it should have no side effects;
    // `then` runs once.
    struct Step {
        std::function<bool()> when;
        std::function<void()> then;
    };

    // Null until start() sets it. The browser has to live as long as events can arrive, since
    // steps reach it through this pointer.
    page_probe::Browser* browser = nullptr;
    // To be filled before start(): with an empty list the first event already counts as the end of
    // the scenario and stops the browser.
    std::vector<Step> steps;
    // Frames go to this when set (it must release them), else are released
    // at once.
    std::function<void(const page_probe::Frame&, page_probe::Function<>)> frame_sink;

    // These records have no lock: events and steps touch them on the library thread, and the tests
    // read them once start() has returned.
    int ready = 0;
    int frames = 0;
    std::vector<page_probe::PageResult> loads;
    // Errors are merely counted here; the tests find the reason in `logs`.
    int load_errors = 0;
    std::vector<ConsoleLine> console;
    std::vector<std::string> sent;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, std::string>> results;  // script, result
    bool timed_out = false;

    // The watchdog is queued before run(), which keeps going until the browser is stopped, by the
    // last step or by the watchdog itself.
    void start(page_probe::Browser& b) {
        browser = &b;
        b.post_task(page_probe::Function<>{&ScenarioListener::watchdog, this}, kWatchdogMs);
        b.run();
    }

    // Runs `script`; its result is recorded with it.
    void execute(const std::string& script) {
        // The address of this entry travels through the library as user data. A std::list keeps it
        // valid while more scripts are added, and entries stay until the listener is destroyed.
        pending_.push_back(Pending{this, script});
        browser->execute_javascript(
            script.c_str(),
            page_probe::Function<const char*>{&ScenarioListener::answered, &pending_.back()});
    }
    std::optional<std::string> result_of(const std::string& script) const {
        // The first match wins, so a script run twice reports its first answer. nullopt means no
        // answer yet, which differs from an empty answer.
        for (const auto& [s, r] : results) {
            if (s == script) {
                return r;
            }
        }
        return std::nullopt;
    }
    bool has_sent(const std::string& text) const {
        return std::find(sent.begin(), sent.end(), text) != sent.end();
    }
    bool has_console(const std::string& text) const {
        // The whole message has to match, not a part of it.
        return std::any_of(console.begin(), console.end(),
                           [&](const ConsoleLine& line) { return line.message == text; });
    }
    bool has_logged(const std::string& text) const {
        // This compares whole lines too; tests that know just a part of a line search `logs`
        // themselves.
        return std::find(logs.begin(), logs.end(), text) != logs.end();
    }

    void on_browser_ready() override {
        ++ready;
        advance();
    }
    void on_frame(const page_probe::Frame& frame, page_probe::Function<> release) override {
        // Counted whether or not a sink takes the frame, so the total can be compared with the
        // releases a sink makes.
        ++frames;
        if (frame_sink) {
            frame_sink(frame, release);
        } else {
            // The frame goes back before advance(), which may stop the browser.
            release();
        }
        advance();
    }
    void on_page_loaded(page_probe::PageResult result) override {
        loads.push_back(result);
        advance();
    }
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) override {
        ++load_errors;
        advance();
    }
    // Ignored, and without advance(): no step's condition depends on key values.
    void on_key_values(const char*, const char*) override {}
    void on_console_message(std::uint32_t level, const char* message, std::uint32_t line,
                            const char* source) override {
        console.push_back(ConsoleLine{level, message, line, source});
        advance();
    }
    void on_javascript_send_message(const char* message) override {
        sent.emplace_back(message);
        advance();
    }
    void on_browser_log(const char* line) override {
        // Log lines count as events as well, so a step can wait for one, as for "chromium ended".
        logs.emplace_back(line);
        advance();
    }

    void advance() {
        // One event can run several steps in a row, but a step whose condition already holds still
        // waits for those before it. next_ moves on before `then` is called, so an event raised
        // inside `then` continues with the following step instead of repeating this one.
        while (next_ < steps.size() && steps[next_].when()) {
            steps[next_++].then();
        }
        // Events may still come after the stop was asked for; stopped_ keeps this from asking
        // twice. The null check covers events that arrive before start().
        if (next_ == steps.size() && !stopped_ && browser != nullptr) {
            stopped_ = true;
            browser->stop();
        }
    }

private:
    // A callback gets a single pointer, so this bundles the listener with the script that the
    // answer belongs to.
    struct Pending {
        ScenarioListener* listener;
        std::string script;
    };

    static void answered(void* user_data, const char* result) {
        auto* pending = static_cast<Pending*>(user_data);
        // Recorded before advance(), so that a step waiting for this very answer sees it.
        pending->listener->results.emplace_back(pending->script, result);
        pending->listener->advance();
    }
    static void watchdog(void* user_data) {
        auto* self = static_cast<ScenarioListener*>(user_data);
        // The flag tells a run that was cut off from one that finished: both end with stop(), and
        // the tests check it first.
        self->timed_out = true;
        self->browser->stop();
    }

    std::size_t next_ = 0;
    bool stopped_ = false;
    std::list<Pending> pending_;
};

// Each test's browsers get a TMPDIR of their own, which they must leave as
// they found it: empty (chromium's profile and the folders chromium makes
// there, kept when it is killed, go with the browser).
class ChromiumBrowser : public headless_test::BrowserTest {
protected:
    void TearDown() override {
        // The base class finishes first; what is in the folder after that counts as left behind.
        BrowserTest::TearDown();
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(tmp_.path())) {
            left.push_back(entry.path().filename().string());
        }
        // Comparing names instead of a count makes a failure show what was left.
        EXPECT_EQ(left, std::vector<std::string>{}) << "left in TMPDIR";
    }

    // Tests that need a real browser skip themselves when this is false, so a machine without
    // chromium does not fail them.
    static bool chromium_installed() { return ::access(chromium_path().c_str(), X_OK) == 0; }

    page_probe::Browser create(const std::string& url, ScenarioListener& listener,
                               const page_probe::BrowserOptions& options = {.log_level = 3}) {
        auto created =
            page_probe::create(shell_path().c_str(), url.c_str(), kWindow, listener, options);
        // ADD_FAILURE records the failure and goes on, because gtest's ASSERT macros cannot be
        // used in a function that returns a value. The caller then gets an empty browser.
        if (created.has_error) {
            ADD_FAILURE() << "create failed with " << static_cast<int>(created.error.code);
            return {};
        }
        return std::move(created.value);
    }

private:
    // The peers' CA file, shared by the whole program, stays where it was.
    std::shared_ptr<const zelto_test::peers::TestCa> ca_ = zelto_test::peers::TestCa::shared();
    // Member order matters: ca_ is obtained before TMPDIR changes, and tmp_ has to exist before
    // tmpdir_ takes its path. Destruction runs the other way round.
    zelto_test::ScratchFolder tmp_;
    zelto_test::ScopedEnv tmpdir_{"TMPDIR", tmp_.path().string()};
};

// One browser goes through a good page, a 404, a page with console output, a page that never
// finishes, a refused connection and the death of chromium. Each step's script or signal causes
// the event that the next step waits for.
TEST_F(ChromiumBrowser, LoadsPagesMeasuresThemAndReportsWhatTheySay) {
    if (!chromium_installed()) {
        GTEST_SKIP() << "no chromium at " << chromium_path();
    }
    PagesPeer peer;
    // Set before create(), since the first page and the console page come over HTTPS from a server
    // whose certificate the test CA signed.
    zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", peer.ca_file());
    const std::string missing = peer.url("/missing.html");
    const std::string console_page = peer.url("/console.html", true);
    const std::string never_ending = peer.url("/never_ending.html");
    // Filled in by a step in the middle of the run and checked after it.
    std::size_t loads_while_loading = 0;
    // Nothing listens on this port, so connecting to it is refused.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(zelto_test::peers::closed_port()) + "/";
    // Moves the page by a script run inside it, so the browser stays the same from page to page.
    auto go = [](const std::string& url) { return "location.href = '" + url + "'"; };

    ScenarioListener listener;
    listener.steps = {
        // The first page over HTTPS (signed by the test CA), then a script.
        {[&] { return !listener.loads.empty(); }, [&] { listener.execute("1+2"); }},
        {[&] { return listener.result_of("1+2").has_value(); },
         [&] { listener.execute(go(missing)); }},
        {[&] { return listener.loads.size() >= 2; }, [&] { listener.execute(go(console_page)); }},
        // A page whose load never ends is no load, and scripts run in it.
        {[&] { return listener.loads.size() >= 3 && listener.has_sent("hi"); },
         [&] { listener.execute(go(never_ending)); }},
        {[&] { return listener.has_console(std::string(PagesPeer::kStillLoading)); },
         [&] {
             // Read at the moment the endless page is known to run: three pages loaded before it,
             // and it must not count as the fourth.
             loads_while_loading = listener.loads.size();
             listener.execute("document.readyState");
         }},
        {[&] { return listener.result_of("document.readyState").has_value(); },
         [&] { listener.execute(go(refused)); }},
        // Chromium dies: the library hears it, and scripts still get answers.
        {[&] { return listener.load_errors >= 1; },
         [&] {
             // Exactly one is expected, which also guards the index below. A failed ASSERT leaves
             // just this lambda: nothing is killed, and the run goes on until the watchdog ends
             // it.
             const auto chromium = chromium_grandchildren();
             ASSERT_EQ(chromium.size(), 1u);
             ::kill(chromium[0], SIGKILL);
         }},
        {[&] { return listener.has_logged("chromium ended"); }, [&] { listener.execute("2+2"); }},
        {[&] { return listener.result_of("2+2").has_value(); }, [] {}},
    };
    // Declared after the listener and the variables the steps capture, so the browser is destroyed
    // before them.
    page_probe::Browser browser = create(peer.url("/page.html", true), listener);
    listener.start(browser);
    ASSERT_FALSE(listener.timed_out) << "the scenario stopped; loads " << listener.loads.size()
                                     << ", errors " << listener.load_errors;

    EXPECT_EQ(listener.ready, 1);
    EXPECT_GT(listener.frames, 0);
    // Guards the indexing of loads[0] to loads[2] below.
    ASSERT_GE(listener.loads.size(), 3u);
    const page_probe::PageResult& page = listener.loads[0];
    EXPECT_EQ(page.status_code, 200);
    EXPECT_GE(page.bytes_transferred, static_cast<std::int64_t>(PagesPeer::page_body_bytes()));
    EXPECT_GT(page.loading_time, 0);
    EXPECT_GT(page.first_contentful_paint, 0);
    for (std::string_view part : PagesPeer::kPageParts) {
        // No waiting: the page's load has long been reported, so the requests for its parts must
        // have arrived already.
        EXPECT_TRUE(peer.wait_for_request(part, std::chrono::milliseconds(0))) << part;
    }
    EXPECT_EQ(listener.result_of("1+2"), "3");
    // An error status is still a load and no load error; the status code is what tells it apart.
    EXPECT_EQ(listener.loads[1].status_code, 404);
    EXPECT_EQ(listener.loads[2].status_code, 200);
    EXPECT_EQ(loads_while_loading, 3u);
    EXPECT_EQ(listener.result_of("document.readyState"), "loading");
    EXPECT_EQ(listener.loads.size(), 3u);
    // Five pages were visited: three loaded, the endless one counts as neither, and the refused
    // connection is the one error.
    EXPECT_EQ(listener.load_errors, 1);

    // The console page's messages, each at its level, with line and source.
    const std::pair<std::string, std::uint32_t> levels[] = {
        {"debug text", 0},
        {"log text", 1},
        {"info text", 1},
        {std::string(PagesPeer::kWarningText), 2},
        {"error text", 3}};
    for (const auto& [text, level] : levels) {
        SCOPED_TRACE(text);
        const auto line = std::find_if(listener.console.begin(), listener.console.end(),
                                       [&](const ConsoleLine& l) { return l.message == text; });
        ASSERT_NE(line, listener.console.end());
        EXPECT_EQ(line->level, level);
        EXPECT_EQ(line->source, console_page);
        if (level == 2) {
            EXPECT_EQ(line->line, PagesPeer::console_warning_line());
        }
    }
    // Comparing the whole list also proves that nothing else was sent.
    EXPECT_EQ(listener.sent, std::vector<std::string>{std::string(PagesPeer::kPageMessage)});
    EXPECT_TRUE(std::any_of(listener.logs.begin(), listener.logs.end(), [](const std::string& l) {
        return l.find("ERR_CONNECTION_REFUSED") != std::string::npos;
    }));
    // The page had reported: chromium's end is no load error of its own.
    EXPECT_EQ(listener.load_errors, 1);
    // An answer did come, as an empty string: there was no page left to run the script in.
    EXPECT_EQ(listener.result_of("2+2"), "");
}

// ZELTO_EXTRA_CA_FILE's authorities are trusted like chromium's own roots: a
// server they signed loads although it sends its leaf alone (as most
// servers do), while a self-signed leaf that merely carries the authority's
// certificate in its chain is refused. Without the file, the authority is
// unknown to chromium. A certificate of the file that NSS refuses (the issuer
// and serial of an earlier one) is logged and costs nothing else: the
// authority after it is trusted.
TEST_F(ChromiumBrowser, TrustsTheExtraCaFileForWhatItSignedAndNothingElse) {
    if (!chromium_installed()) {
        GTEST_SKIP() << "no chromium at " << chromium_path();
    }
    using zelto_test::peers::HttpPeer;
    using zelto_test::peers::Leaf;
    const auto shared_ca = zelto_test::peers::TestCa::shared();
    // A second authority that no other test uses, so trust in it can come from the file alone.
    const auto page_ca = std::make_shared<const zelto_test::peers::TestCa>();
    const zelto_test::ScratchFolder folder;
    const std::filesystem::path ca_file = folder.path() / "authorities.pem";
    // The clashing certificate stands second, between the one it copies and the one the server
    // needs. The temporary stream closes at the end of the statement, so the file is complete
    // before a browser reads it.
    std::ofstream(ca_file) << shared_ca->ca_certificate_pem()
                           << headless_test::clashing_certificate(shared_ca->ca_certificate_pem())
                           << page_ca->ca_certificate_pem();
    HttpPeer signed_by_ca({.tls = true, .ca = page_ca});
    HttpPeer carrying_ca({.tls = true, .leaf = Leaf::self_signed, .send_ca = true});
    auto page = zelto_test::peers::Reply::ok("<!DOCTYPE html><title>t</title><p>signed</p>");
    page.headers = {{"Content-Type", "text/html"}};
    // Both servers give the same page, so a different outcome can come from their certificates
    // alone.
    signed_by_ca.set_default_reply(page);
    carrying_ca.set_default_reply(page);
    const std::string authority_invalid = "page load failed: net::ERR_CERT_AUTHORITY_INVALID";
    // Pages that ended, loaded or failed.
    auto ended = [](const ScenarioListener& listener) {
        // Counting both outcomes lets a scenario end at once when a page ends the wrong way, and
        // not wait for the watchdog.
        return listener.loads.size() + static_cast<std::size_t>(listener.load_errors);
    };

    {
        SCOPED_TRACE("without the file");
        // Without a value the variable is absent in this block, whatever the suite's own
        // environment holds.
        zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", std::nullopt);
        ScenarioListener listener;
        listener.steps = {{[&] { return ended(listener) >= 1; }, [] {}}};
        page_probe::Browser browser = create(signed_by_ca.url("/"), listener);
        listener.start(browser);
        ASSERT_FALSE(listener.timed_out);
        EXPECT_TRUE(listener.loads.empty());
        EXPECT_TRUE(listener.has_logged(authority_invalid));
        // The handshake failed before any HTTP request was sent. This block has to come first, as
        // the next one does reach the same server.
        EXPECT_EQ(signed_by_ca.request_count(), 0u);
    }
    {
        SCOPED_TRACE("with the file");
        zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", ca_file.string());
        ScenarioListener listener;
        bool signed_page_loaded = false;
        listener.steps = {
            {[&] { return ended(listener) >= 1; },
             [&] {
                 // Noted as soon as the first page ends: the final totals, one load and one error,
                 // would not tell which page did which.
                 signed_page_loaded = !listener.loads.empty();
                 listener.execute("location.href = '" + carrying_ca.url("/") + "'");
             }},
            {[&] { return ended(listener) >= 2; }, [] {}},
        };
        page_probe::Browser browser = create(signed_by_ca.url("/"), listener);
        listener.start(browser);
        ASSERT_FALSE(listener.timed_out)
            << "loads " << listener.loads.size() << ", errors " << listener.load_errors;
        EXPECT_TRUE(signed_page_loaded);
        ASSERT_EQ(listener.loads.size(), 1u);
        EXPECT_EQ(listener.loads[0].status_code, 200);
        EXPECT_EQ(listener.load_errors, 1);
        EXPECT_TRUE(listener.has_logged(authority_invalid));
        EXPECT_EQ(carrying_ca.request_count(), 0u);
        EXPECT_TRUE(std::ranges::any_of(listener.logs, [](const std::string& line) {
            // The 2 is the clashing certificate's place in the file. What the parentheses hold is
            // not checked.
            return line.starts_with("ZELTO_EXTRA_CA_FILE: certificate 2 (") &&
                   line.ends_with(" left out: SEC_ERROR_REUSED_ISSUER_AND_SERIAL");
        })) << "refused certificate not logged";
    }
}

// Releases frames on a thread of its own, after reading them.
class FrameReleaser {
public:
    FrameReleaser() : thread_([this] { work(); }) {}
    ~FrameReleaser() {
        {
            // done_ changes under the lock, so the worker cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        // The worker empties the queue before it returns, so each frame taken has been released
        // when the destructor ends.
        thread_.join();
    }

    // Library thread.
    void take(const page_probe::Frame& frame, page_probe::Function<> release) {
        {
            std::lock_guard lock(mutex_);
            // The pointer is queued, not the pixels; they stay readable because release has not
            // been called yet.
            queue_.push_back({frame.data, release});
        }
        changed_.notify_all();
    }
    int released() const { return released_.load(); }
    bool saw_a_picture() const { return saw_a_picture_.load(); }

private:
    struct Lent {
        const void* data;
        page_probe::Function<> release;
    };

    // Holds the lock except while it reads and releases a frame, so take() does not keep the
    // library thread waiting for a scan of the pixels.
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            // The condition is tested before sleeping and after each wakeup, so neither an early
            // notification nor a spurious one does harm.
            changed_.wait(lock, [&] { return done_ || !queue_.empty(); });
            // The wait ended with nothing queued, so done_ must be set. Frames queued before that
            // are still handled first.
            if (queue_.empty()) {
                return;
            }
            const Lent lent = queue_.front();
            queue_.pop_front();
            lock.unlock();
            // The frame stays readable until released: a whole window of
            // BGRA. The animated page is never all one colour.
            const auto* pixels = static_cast<const std::uint8_t*>(lent.data);
            // Four bytes a pixel and no padding between rows. Starting with a size_t keeps the
            // product in that type.
            const std::size_t size = std::size_t{kWindow.width} * kWindow.height * 4;
            // Compares bytes and stops at the first that differs from byte 0; a buffer of one
            // repeated value, such as all zeros, is no picture.
            const bool varied =
                std::any_of(pixels, pixels + size, [&](std::uint8_t b) { return b != pixels[0]; });
            if (varied) {
                saw_a_picture_ = true;
            }
            // The buffer may be reused from here on, so the pixels must not be read after this
            // call.
            lent.release();
            ++released_;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Lent> queue_;
    bool done_ = false;
    // Atomic because the worker writes these while the test thread may read them without the
    // mutex.
    std::atomic<int> released_{0};
    std::atomic<bool> saw_a_picture_{false};
    // Declared last, so the mutex, the queue and the flags exist before the thread starts to use
    // them.
    std::thread thread_;
};

// The page comes from a data URL but has to run as if loaded from the second URL. It sends its
// origin and a variable set by the observe script, so one message proves both.
TEST_F(ChromiumBrowser, ServesADataPageAsTheSecondUrlAndLendsFramesUntilReleased) {
    if (!chromium_installed()) {
        GTEST_SKIP() << "no chromium at " << chromium_path();
    }
    PagesPeer peer;
    const std::string base = peer.url("/base/");
    // An address without a path, in the form that location.origin has in the page.
    const std::string origin = peer.url("");
    // The animated page, reporting where it runs and what ran before it.
    const std::string page =
        "<!DOCTYPE html><html><body><p>Data page</p>"
        "<div id=\"box\" style=\"position:absolute;width:100px;height:100px\"></div><script>"
        "pageProbeSend(location.origin + ' ' + window.observed);"
        "const box = document.getElementById('box');"
        "(function step(t) { box.style.left = (t / 3 % 500) + 'px';"
        " box.style.background = 'hsl(' + Math.floor(t / 7 % 360) + ',80%,50%)';"
        " requestAnimationFrame(step); })(0);"
        "</script></body></html>";
    // Base64 spares the quotes, spaces and percent signs of the page from URL escaping.
    const std::string url = "data:text/html;base64," + utils::base64_encode(page);
    // The page reads this variable in its first statement; if this script ran later, the message
    // would end in "undefined".
    const std::string observe_text = "window.observed = 'before the page';";

    // Declared before the listener and the browser, so it outlives both and can still release what
    // they lent.
    FrameReleaser releaser;
    ScenarioListener listener;
    listener.frame_sink = [&](const page_probe::Frame& frame, page_probe::Function<> release) {
        releaser.take(frame, release);
    };
    // Three buffers: more frames than that come only when released ones come
    // back.
    listener.steps = {
        {[&] { return !listener.loads.empty() && !listener.sent.empty() && listener.frames >= 10; },
         [] {}}};
    // The options hold plain pointers into `base` and `observe_text`, which are named variables so
    // that they last as long as the browser.
    page_probe::Browser browser =
        create(url, listener,
               {.log_level = 3, .second_url = base.c_str(), .observe_text = observe_text.c_str()});
    listener.start(browser);
    ASSERT_FALSE(listener.timed_out) << "frames " << listener.frames;

    EXPECT_EQ(listener.ready, 1);
    EXPECT_EQ(listener.sent, std::vector<std::string>{origin + " before the page"});
    ASSERT_FALSE(listener.loads.empty());
    EXPECT_EQ(listener.loads[0].status_code, 200);
    EXPECT_GT(listener.loads[0].first_contentful_paint, 0);
    // The shell answered the navigation itself.
    const auto requests = peer.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/base/"), 0);
    EXPECT_TRUE(releaser.saw_a_picture());
    // Ends the browser before the counts are compared: by then each frame that was delivered must
    // have been given back.
    browser = page_probe::Browser();
    EXPECT_EQ(releaser.released(), listener.frames);
}

// Needs no chromium and so does not skip: the shell starts, finds no browser at the path, and the
// library must still get its ready event, one error and an answer to the script.
TEST_F(ChromiumBrowser, WithoutChromiumTheLibraryHearsWhyAndScriptsAnswerEmpty) {
    // In place before create(), and it replaces any path that was set for the suite.
    zelto_test::ScopedEnv missing("ZELTO_CHROMIUM_PATH", "/nonexistent/chromium");
    ScenarioListener listener;
    listener.steps = {
        {[&] { return listener.load_errors > 0; }, [&] { listener.execute("1+2"); }},
        {[&] { return listener.result_of("1+2").has_value(); }, [] {}},
    };
    page_probe::Browser browser = create("https://page.test/", listener);
    listener.start(browser);
    ASSERT_FALSE(listener.timed_out);
    EXPECT_EQ(listener.ready, 1);
    EXPECT_EQ(listener.load_errors, 1);
    EXPECT_EQ(listener.result_of("1+2"), "");
    // Exactly one such line: the reason must be logged, and not repeated. The text may stand
    // anywhere in the line.
    EXPECT_EQ(std::count_if(listener.logs.begin(), listener.logs.end(),
                            [](const std::string& l) {
                                return l.find("chromium did not start") != std::string::npos;
                            }),
              1);
}

}  // namespace
