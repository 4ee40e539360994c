// Starting the child: what create() refuses, the child's command line and
// what Observe carries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_fixture.h"

namespace {

using namespace headless_test;

class Create : public BrowserTest {};

TEST_F(Create, RefusesAPathThatNamesNothingAndStartsNoProcess) {
    // 0xD800 is the first half of a surrogate pair with no second half, so the path has no valid
    // UTF-8 form and can name no file.
    const wchar_t lone_surrogate[] = {L'/', static_cast<wchar_t>(0xD800), L'\0'};
    const std::wstring missing = fake_child_path() + L".missing";
    for (const wchar_t* path : {missing.c_str(), L"", lone_surrogate}) {
        RecordingListener listener;
        auto created = page_probe::create(path, "http://page.example/", {64, 32}, listener, {});
        ASSERT_TRUE(created.has_error);
        EXPECT_EQ(created.error.code, page_probe::BrowserErrorCode::ExecutableNotFound);
        // Pins the number as well as the name, so that renumbering the enum fails here.
        EXPECT_EQ(static_cast<int>(created.error.code), 0);
        EXPECT_EQ(created.error.message, nullptr);
        // Checked inside the loop, so a process started for one path is not blamed on the next.
        EXPECT_FALSE(has_children());
    }
}

TEST_F(Create, AProgramThatCannotStartIsLaunchFailed) {
    // The process id in the name keeps two test programs running at once from sharing the file.
    // Mode 0600 has no execute bit, which makes exec fail even for root. The file does exist, so
    // the expected error is LaunchFailed and not ExecutableNotFound; "/" below is the same case
    // with a folder.
    const std::filesystem::path not_executable =
        std::filesystem::temp_directory_path() /
        ("page_probe_not_executable_" + std::to_string(::getpid()));
    ::close(::open(not_executable.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // One capture spans both paths, so the check after the loop needs the message from at least
    // one of them.
    StderrCapture errors;
    for (const std::string& path : {not_executable.string(), std::string("/")}) {
        SCOPED_TRACE(path);
        RecordingListener listener;
        // Each byte becomes one wchar_t, which holds for ASCII only; the temporary folder's path
        // must therefore be ASCII.
        const std::wstring wide(path.begin(), path.end());
        auto created =
            page_probe::create(wide.c_str(), "http://page.example/", {64, 32}, listener, {});
        ASSERT_TRUE(created.has_error);
        EXPECT_EQ(created.error.code, page_probe::BrowserErrorCode::LaunchFailed);
        EXPECT_EQ(created.error.message, nullptr);
        EXPECT_FALSE(has_children());
    }
    std::filesystem::remove(not_executable);
    EXPECT_TRUE(errors.has("did not start"));
}

class CommandLine : public BrowserTest {};

TEST_F(CommandLine, SwitchesComeInTheirFixedOrder) {
    // Compared element by element with what the child received, so adding, dropping or moving a
    // switch in the library means the same change here.
    const std::vector<std::string> fixed{
        "--no-sandbox",
        "--disable-gpu-sandbox",
        "--incognito",
        "--enable-logging",
        "--force-new-browsing-instance",
        "--disable-crash-reporter",
        "--disable-lazy-loading",
        "--no-first-run",
        "--disable-back-forward-cache",
        "--disable-background-networking",
        "--disable-extensions",
        "--disable-setuid-sandbox",
        "--safebrowsing-disable-auto-update",
        "--disable-dev-shm-usage",
        "--no-service-autorun",
        "--no-startup-window",
        "--no-zygote",
        "--in-process-gpu",
        "--enable-unsafe-swiftshader",
        "--hide-scrollbars",
        "--enable-gpu",
        "--enable-unsafe-webgpu",
    };
    struct Case {
        const char* what;
        page_probe::BrowserOptions options;
        page_probe::ImageConfig image_config;
        std::vector<std::string> before;  // ahead of the fixed switches
        std::vector<std::string> after;   // behind them, the channel excepted
    };
    // The debugging port goes ahead of the fixed switches, while the proxy goes behind them and
    // before the process limit. The largest log level is 2^32 - 1, which would show as -1 if it
    // passed through a signed 32-bit integer on its way to the text.
    const Case cases[] = {
        {"defaults",
         {},
         {1280, 720},
         {},
         {"--renderer-process-limit=1", "--log-level=0", "--window-size=1280,720"}},
        {"remote debugging and a proxy",
         {.log_level = 3, .proxy_server = "http://proxy.example:3128", .remote_debugging = true},
         {800, 600},
         {"--remote-debugging-port=9222"},
         {"--proxy-server=http://proxy.example:3128", "--renderer-process-limit=1", "--log-level=3",
          "--window-size=800,600"}},
        {"largest log level",
         {.log_level = 4294967295u},
         {1, 1},
         {},
         {"--renderer-process-limit=1", "--log-level=4294967295", "--window-size=1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        page_probe::Browser browser =
            launch("observe;argv;log end", listener, c.options, c.image_config);
        // The listener is needed to launch the browser, so it can learn the browser's address only
        // afterwards, and it must do so before run delivers anything.
        listener.browser = &browser;
        browser.run();

        std::vector<std::string> expected = c.before;
        expected.insert(expected.end(), fixed.begin(), fixed.end());
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        std::vector<std::string> seen;
        // The child logs one line for each argument. "argv --incognito" loses its first five
        // characters and leaves "--incognito"; other log lines are passed over.
        for (const std::string& log : listener.logs) {
            if (log.starts_with("argv ")) {
                seen.push_back(log.substr(5));
            }
        }
        // The one extra is the channel switch: the defaults give 22 fixed and 3 trailing switches,
        // so 26 lines are due. Stopping here on a mismatch also keeps back() and pop_back() off an
        // empty vector.
        ASSERT_EQ(seen.size(), expected.size() + 1);
        // Only the prefix of the channel switch is compared, not its value. It is then removed so
        // that the rest can be compared exactly.
        EXPECT_TRUE(seen.back().starts_with("--mojo-platform-channel-handle=")) << seen.back();
        seen.pop_back();
        EXPECT_EQ(seen, expected);
    }
}

class Observe : public BrowserTest {};

TEST_F(Observe, CarriesThePageUrlTheSecondUrlAndTheText) {
    struct Case {
        const char* what;
        const char* url;
        page_probe::BrowserOptions options;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no second URL, no text",
         "https://page.example/a?b=c",
         {},
         {"url=https://page.example/a?b=c", "second=https://page.example/a?b=c", "text="}},
        {"second URL and text",
         "data:text/html,<p>hi</p>",
         {.second_url = "https://origin.example/", .observe_text = "window.x = 1;"},
         {"url=data:text/html,<p>hi</p>", "second=https://origin.example/", "text=window.x = 1;"}},
        {"a URL that does not parse",
         "not a url",
         {.second_url = "http://[::1/"},
         {"url=", "second=", "text="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        page_probe::Browser browser =
            launch("observe;echo-observe;log end", listener, c.options, {64, 32}, c.url);
        listener.browser = &browser;
        browser.run();
        EXPECT_EQ(listener.ready, 1);
        // The three echoed lines must be the first ones logged, in this order. The assertion keeps
        // begin() + 3 inside the vector.
        ASSERT_GE(listener.logs.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(listener.logs.begin(), listener.logs.begin() + 3),
                  c.expected);
    }
}

}  // namespace
