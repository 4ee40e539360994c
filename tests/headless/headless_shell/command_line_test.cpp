// From the switches the library writes to chromium's command line.
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using headless_shell::parse_shell_command_line;
using headless_shell::parse_window_size;

// What libpage_probe writes, in its order, with remote debugging and a proxy.
std::vector<std::string> library_switches() {
    // A mix of switches that the shell passes on, changes, replaces or keeps from chromium; each
    // test picks out those it is about.
    return {"--remote-debugging-port=9222",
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
            "--proxy-server=http://proxy.test:3128",
            "--renderer-process-limit=1",
            "--log-level=3",
            "--window-size=1280,720",
            "--mojo-platform-channel-handle=7"};
}

// Matches a switch with its value: "--enable-logging" is not found where the list holds
// "--enable-logging=stderr".
bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// For switches whose value does not matter: "--window-size=" counts a window of whatever size.
long count_prefix(const std::vector<std::string>& list, const std::string& prefix) {
    return std::count_if(list.begin(), list.end(),
                         [&](const std::string& s) { return s.starts_with(prefix); });
}

// Being root is an argument of the parser, so both cases run whichever user starts the tests.
TEST(ShellCommandLine, SandboxSwitchesAreHonouredOnlyAsRoot) {
    struct Case {
        bool root;
        bool sandbox_off;  // chromium gets --no-sandbox and --no-zygote
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.root ? "root" : "not root");
        const auto parsed = parse_shell_command_line(library_switches(), c.root);
        ASSERT_TRUE(parsed) << parsed.error();
        const auto& out = parsed->chromium_switches;
        EXPECT_EQ(has(out, "--no-sandbox"), c.sandbox_off);
        // Chromium refuses --no-zygote with its sandbox on.
        EXPECT_EQ(has(out, "--no-zygote"), c.sandbox_off);
        // What chromium does not get must be reported: each of the two switches is either passed
        // or listed as dropped.
        EXPECT_EQ(has(parsed->dropped, "--no-sandbox"), !c.sandbox_off);
        EXPECT_EQ(has(parsed->dropped, "--no-zygote"), !c.sandbox_off);
        // The setuid sandbox switch is harmless either way.
        EXPECT_TRUE(has(out, "--disable-setuid-sandbox"));
    }
}

// Five GPU switches go in and a single --disable-gpu comes out, without one for each switch it
// replaces.
TEST(ShellCommandLine, GpuSwitchesBecomeOneDisableGpu) {
    const auto parsed = parse_shell_command_line(library_switches(), true);
    ASSERT_TRUE(parsed);
    const auto& out = parsed->chromium_switches;
    EXPECT_EQ(std::count(out.begin(), out.end(), "--disable-gpu"), 1);
    for (const char* gpu :
         {"--disable-gpu-sandbox", "--in-process-gpu", "--enable-unsafe-swiftshader",
          "--enable-gpu", "--enable-unsafe-webgpu"}) {
        EXPECT_FALSE(has(out, gpu)) << gpu;
        EXPECT_FALSE(has(parsed->dropped, gpu)) << gpu << " is replaced, not dropped";
    }
}

TEST(ShellCommandLine, KnownSwitchesPassAsWrittenAfterTheShellsOwn) {
    const auto parsed = parse_shell_command_line(library_switches(), true);
    ASSERT_TRUE(parsed);
    const auto& out = parsed->chromium_switches;
    // Guards the two indexed checks below.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "--headless=new");
    EXPECT_EQ(out[1], "--remote-debugging-pipe");
    EXPECT_TRUE(has(out, "--disable-background-networking"));
    // Not among the library's switches, so this one can come from the shell alone.
    EXPECT_TRUE(has(out, "--disable-component-update"));

    // The library's switches keep their order and values.
    const std::vector<std::string> passed = {
        "--remote-debugging-port=9222", "--incognito",
        "--enable-logging=stderr",      "--proxy-server=http://proxy.test:3128",
        "--renderer-process-limit=1",   "--log-level=3",
        "--window-size=1280,720"};
    // Each search starts where the last one ended. If --incognito stood before
    // --remote-debugging-port, the search from the port onwards would reach the end and fail.
    auto at = out.begin();
    for (const std::string& s : passed) {
        const auto found = std::find(at, out.end(), s);
        ASSERT_NE(found, out.end()) << s << " missing or out of order";
        at = found;
    }
    // The channel handle is meant for the shell, so chromium must not see it.
    EXPECT_EQ(count_prefix(out, "--mojo-platform-channel-handle"), 0);
    // Exactly one: the default size must not be added beside the one given.
    EXPECT_EQ(count_prefix(out, "--window-size="), 1);
    // The size is also handed out as numbers, next to the switch that is passed on.
    EXPECT_EQ(parsed->width, 1280u);
    EXPECT_EQ(parsed->height, 720u);
}

// Unknown words do not make the parse fail; it succeeds without them.
TEST(ShellCommandLine, UnknownSwitchesAreDroppedAndReported) {
    const std::vector<std::string> in = {"--renderer-cmd-prefix=gdb", "plain-word",
                                         "--window-size=64,32", "--load-extension=/tmp/x"};
    const auto parsed = parse_shell_command_line(in, false);
    ASSERT_TRUE(parsed);
    // The dropped list keeps the order of the input, and the valid --window-size between them is
    // not in it.
    EXPECT_EQ(parsed->dropped, (std::vector<std::string>{"--renderer-cmd-prefix=gdb", "plain-word",
                                                         "--load-extension=/tmp/x"}));
    EXPECT_EQ(count_prefix(parsed->chromium_switches, "--renderer-cmd-prefix"), 0);
    EXPECT_EQ(count_prefix(parsed->chromium_switches, "--load-extension"), 0);
}

// Each text is tried on the size parser and then as a switch. Unlike an unknown switch, a bad size
// fails the whole command line.
TEST(ShellCommandLine, WindowSize) {
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t width;
        std::uint32_t height;
    };
    // Both sides must be whole numbers from 1 to 16384 with one comma between them: 16384 passes,
    // while 0 and 16385 are refused.
    const Case cases[] = {
        {"1280,720", true, 1280, 720},
        {"1,1", true, 1, 1},
        {"16384,16384", true, 16384, 16384},
        {"0,720", false, 0, 0},
        {"1280", false, 0, 0},
        {"1280x720", false, 0, 0},
        {"1280,", false, 0, 0},
        {",720", false, 0, 0},
        {"16385,10", false, 0, 0},
        {"-5,10", false, 0, 0},
        {"12,34,56", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto size = parse_window_size(c.text);
        // An ASSERT, because the checks below read the size and must not do so when there is none.
        ASSERT_EQ(size.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(size->first, c.width);
            EXPECT_EQ(size->second, c.height);
        }
        const std::vector<std::string> arguments = {std::string("--window-size=") + c.text};
        const auto parsed = parse_shell_command_line(arguments, false);
        EXPECT_EQ(parsed.has_value(), c.valid);
    }
    // Without the switch: chromium's own default, passed explicitly.
    const auto parsed = parse_shell_command_line(std::vector<std::string>{}, false);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(has(parsed->chromium_switches, "--window-size=800,600"));
}

}  // namespace
