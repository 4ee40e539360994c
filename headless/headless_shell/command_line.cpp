/*
 * Translates the arguments the library gives the shell into the switches chromium is started with.
 * Each one is split into name and value, looked up in the IPC layer's table and, by its kind
 * there, consumed, rewritten, passed on or listed as dropped. The sandbox and zygote switches are
 * only noted in the loop and settled after it, because one depends on the other and they may come
 * in either order. A bad window size is the one error that ends parsing.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "headless/libpage_probe/internal/ipc/switches.h"

namespace headless_shell {
namespace {

namespace ipc_switches = page_probe::ipc::switches;
using ipc_switches::InShell;

// Always given: headless with the DevTools pipe, software rendering, and none
// of chromium's own connections (the machines that run the engine and its tests
// may have no route out, and each refused connection costs time).
constexpr std::array<std::string_view, 7> kShellSwitches = {
    "--headless=new", "--remote-debugging-pipe",         "--disable-gpu",
    "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync",
};

// Both views point into the string that was split, so an Argument must not outlive it.
struct Argument {
    std::string_view name;
    std::string_view value;
    bool has_value = false;
};

// "--name=value", "--name" (also with one dash); nullopt for a bare argument.
std::optional<Argument> split_switch(std::string_view argument) {
    // Two dashes are tried first, since the one-dash branch would also match them and leave a dash
    // in the name.
    if (argument.starts_with("--")) {
        argument.remove_prefix(2);
    } else if (argument.starts_with("-") && argument.size() > 1) {
        argument.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    Argument result;
    const std::size_t equals = argument.find('=');
    // Only the first '=' splits, so "--a=b=c" has the name "a" and the value "b=c". Without one,
    // the count is npos and the name is all of the text.
    result.name = argument.substr(0, equals);
    if (equals != std::string_view::npos) {
        result.value = argument.substr(equals + 1);
        result.has_value = true;
    }
    return result;
}

std::string window_size_switch(std::uint32_t width, std::uint32_t height) {
    return "--" + std::string(ipc_switches::kWindowSize) + "=" + std::to_string(width) + "," +
           std::to_string(height);
}

// Accepts digits alone: a sign, a space or an empty text fails, "12x" fails because parsing stops
// short of the end, and a value beyond 32 bits is reported as out of range.
std::optional<std::uint32_t> parse_number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Both sides must be from 1 to 16384. "800,600" gives 800 and 600; "800x600" has no comma, and
// "800,600,1" fails because "600,1" is not a number.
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
        const Argument& s = *parsed;
        const ipc_switches::Switch* known = ipc_switches::find(s.name);
        if (known == nullptr) {
            result.dropped.push_back(argument);
            continue;
        }
        switch (known->in_shell) {
            case InShell::kChannel:
                break;  // the IPC layer's
            case InShell::kWindowSize: {
                const auto size = parse_window_size(s.value);
                if (!size) {
                    return std::unexpected(size.error());
                }
                // With several window sizes the last one wins here, and all are passed on in
                // order, so the last one chromium sees agrees with the result.
                result.width = size->first;
                result.height = size->second;
                passed.push_back(window_size_switch(result.width, result.height));
                break;
            }
            case InShell::kNoSandbox:
                // Only root may turn the sandbox off; for other users the switch is reported as
                // dropped and the sandbox stays on.
                if (running_as_root) {
                    sandbox_off = true;
                } else {
                    result.dropped.push_back(argument);
                }
                break;
            case InShell::kLogging:
                // Chromium's own log goes where the shell's goes.
                passed.push_back("--enable-logging=stderr");
                break;
            case InShell::kNoZygote:
                no_zygote = true;
                break;
            case InShell::kGpu:
                break;  // replaced by --disable-gpu, which is always given
            case InShell::kPassed:
                passed.push_back(argument);
                break;
        }
    }
    // Chromium does not run without its zygote while the sandbox is on, so the switch is kept only
    // together with --no-sandbox. This has to wait until the whole line is read, as --no-sandbox
    // may come last.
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
    // Without a size from the library, the result's initial width and height are spelled out, so
    // that chromium's window matches what the caller reads from the result.
    if (std::none_of(result.chromium_switches.begin(), result.chromium_switches.end(),
                     [](const std::string& s) { return s.starts_with("--window-size="); })) {
        result.chromium_switches.push_back(window_size_switch(result.width, result.height));
    }
    return result;
}

}  // namespace headless_shell
