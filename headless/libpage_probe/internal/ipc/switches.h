// The switches of the headless shell's command line: the library writes them,
// the shell reads them and makes chromium's command line from them. One table
// for both sides, so that every switch the library writes is one the shell
// knows what to do with.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"

namespace page_probe::ipc::switches {

// What the shell makes of a switch when it starts chromium.
enum class InShell {
    kPassed,      // given to chromium as written
    kGpu,         // left out: chromium always gets --disable-gpu instead
    kNoSandbox,   // honoured only when the shell runs as root
    kNoZygote,    // given only with the sandbox off (chromium refuses it otherwise)
    kLogging,     // chromium's log, to standard error as the shell's
    kWindowSize,  // the frames' size: checked, then given
    kChannel,     // the Browser connection, taken by the IPC layer
};

struct Switch {
    std::string_view name;
    InShell in_shell;
    // Written, without a value, on every child's command line.
    bool always = false;
};

// The switches with a value, which the library writes when it has one.
inline constexpr std::string_view kRemoteDebuggingPort = "remote-debugging-port";
inline constexpr std::string_view kProxyServer = "proxy-server";
inline constexpr std::string_view kRendererProcessLimit = "renderer-process-limit";
inline constexpr std::string_view kLogLevel = "log-level";
inline constexpr std::string_view kWindowSize = "window-size";

// In the order of the child's command line. "no-sandbox" renders pages
// without a sandbox: the shell honours it only as root, where chromium refuses
// to start otherwise.
inline constexpr auto kSwitches = std::to_array<Switch>({
    {kRemoteDebuggingPort, InShell::kPassed},
    {"no-sandbox", InShell::kNoSandbox, true},
    {"disable-gpu-sandbox", InShell::kGpu, true},
    {"incognito", InShell::kPassed, true},
    {"enable-logging", InShell::kLogging, true},
    {"force-new-browsing-instance", InShell::kPassed, true},
    {"disable-crash-reporter", InShell::kPassed, true},
    {"disable-lazy-loading", InShell::kPassed, true},
    {"no-first-run", InShell::kPassed, true},
    {"disable-back-forward-cache", InShell::kPassed, true},
    {"disable-background-networking", InShell::kPassed, true},
    {"disable-extensions", InShell::kPassed, true},
    {"disable-setuid-sandbox", InShell::kPassed, true},
    {"safebrowsing-disable-auto-update", InShell::kPassed, true},
    {"disable-dev-shm-usage", InShell::kPassed, true},
    {"no-service-autorun", InShell::kPassed, true},
    {"no-startup-window", InShell::kPassed, true},
    {"no-zygote", InShell::kNoZygote, true},
    {"in-process-gpu", InShell::kGpu, true},
    {"enable-unsafe-swiftshader", InShell::kGpu, true},
    {"hide-scrollbars", InShell::kPassed, true},
    {"enable-gpu", InShell::kGpu, true},
    {"enable-unsafe-webgpu", InShell::kGpu, true},
    {kProxyServer, InShell::kPassed},
    {kRendererProcessLimit, InShell::kPassed},
    {kLogLevel, InShell::kPassed},
    {kWindowSize, InShell::kWindowSize},
    {browser::kChannelSwitch, InShell::kChannel},
});

// The switch of `name`; nullptr for one the library never writes.
constexpr const Switch* find(std::string_view name) {
    const auto* found = std::ranges::find(kSwitches, name, [](const Switch& s) { return s.name; });
    return found == kSwitches.end() ? nullptr : found;
}

}  // namespace page_probe::ipc::switches
