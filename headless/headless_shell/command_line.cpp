#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace headless_shell {
namespace {

// Passed to chromium as written.
constexpr std::array<std::string_view, 19> kPassedSwitches = {
    "remote-debugging-port",
    "incognito",
    "force-new-browsing-instance",
    "disable-crash-reporter",
    "disable-lazy-loading",
    "no-first-run",
    "disable-back-forward-cache",
    "disable-background-networking",
    "disable-extensions",
    "disable-setuid-sandbox",
    "safebrowsing-disable-auto-update",
    "disable-dev-shm-usage",
    "no-service-autorun",
    "no-startup-window",
    "hide-scrollbars",
    "proxy-server",
    "renderer-process-limit",
    "log-level",
    "window-size",
};

constexpr std::array<std::string_view, 5> kGpuSwitches = {
    "enable-gpu", "in-process-gpu", "enable-unsafe-swiftshader", "enable-unsafe-webgpu",
    "disable-gpu-sandbox"};

// Always given: headless with the DevTools pipe, software rendering, and none
// of chromium's own connections (the machines that run the engine and its tests
// may have no route out, and each refused connection costs time).
constexpr std::array<std::string_view, 7> kShellSwitches = {
    "--headless=new", "--remote-debugging-pipe",         "--disable-gpu",
    "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

struct Switch {
    std::string_view name;
    std::string_view value;
    bool has_value = false;
};

// "--name=value", "--name" (also with one dash); nullopt for a bare argument.
std::optional<Switch> split_switch(std::string_view argument) {
    if (argument.starts_with("--")) {
        argument.remove_prefix(2);
    } else if (argument.starts_with("-") && argument.size() > 1) {
        argument.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    Switch result;
    const std::size_t equals = argument.find('=');
    result.name = argument.substr(0, equals);
    if (equals != std::string_view::npos) {
        result.value = argument.substr(equals + 1);
        result.has_value = true;
    }
    return result;
}

std::optional<std::uint32_t> parse_number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> parse_window_size(
    std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const auto width = parse_number(text.substr(0, comma));
        const auto height = parse_number(text.substr(comma + 1));
        if (width && height && *width >= 1 && *height >= 1 && *width <= 16384 && *height <= 16384) {
            return std::pair{*width, *height};
        }
    }
    return std::unexpected("bad window size \"" + std::string(text) + "\"");
}

std::expected<ShellCommandLine, std::string> parse_shell_command_line(
    std::span<const std::string> arguments, bool running_as_root) {
    ShellCommandLine result;
    bool sandbox_off = false;
    bool no_zygote = false;
    std::vector<std::string> passed;
    for (const std::string& argument : arguments) {
        const auto parsed = split_switch(argument);
        if (!parsed) {
            result.dropped.push_back(argument);
            continue;
        }
        const Switch& s = *parsed;
        if (s.name == "mojo-platform-channel-handle") {
            // The IPC layer's.
        } else if (s.name == "window-size") {
            const auto size = parse_window_size(s.value);
            if (!size) {
                return std::unexpected(size.error());
            }
            result.width = size->first;
            result.height = size->second;
            passed.push_back("--window-size=" + std::to_string(result.width) + "," +
                             std::to_string(result.height));
        } else if (s.name == "no-sandbox") {
            if (running_as_root) {
                sandbox_off = true;
            } else {
                result.dropped.push_back(argument);
            }
        } else if (s.name == "enable-logging") {
            // Chromium's own log goes where the shell's goes.
            passed.push_back("--enable-logging=stderr");
        } else if (s.name == "no-zygote") {
            no_zygote = true;
        } else if (contains(kGpuSwitches, s.name)) {
            // Replaced by --disable-gpu, which is always given.
        } else if (contains(kPassedSwitches, s.name)) {
            passed.push_back(argument);
        } else {
            result.dropped.push_back(argument);
        }
    }
    if (no_zygote && !sandbox_off) {
        result.dropped.push_back("--no-zygote");
    }

    for (std::string_view shell_switch : kShellSwitches) {
        result.chromium_switches.emplace_back(shell_switch);
    }
    if (sandbox_off) {
        result.chromium_switches.emplace_back("--no-sandbox");
        if (no_zygote) {
            result.chromium_switches.emplace_back("--no-zygote");
        }
    }
    // The library's switches come after the shell's, so that a repeated one
    // (no-first-run) reads as the library wrote it.
    for (std::string& s : passed) {
        result.chromium_switches.push_back(std::move(s));
    }
    if (std::none_of(result.chromium_switches.begin(), result.chromium_switches.end(),
                     [](const std::string& s) { return s.starts_with("--window-size="); })) {
        result.chromium_switches.push_back("--window-size=" + std::to_string(result.width) + "," +
                                           std::to_string(result.height));
    }
    return result;
}

}  // namespace headless_shell
