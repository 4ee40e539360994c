// The shell's command line (written by libpage_probe) and the chromium command
// line made from it.
//
// The library writes the switches its platform's shell understood, from the
// table both share (the IPC layer's switches.h), which says what each becomes
// here:
//   - switches chromium knows pass through as written; its log
//     (enable-logging) goes to standard error, as the shell's does;
//   - the GPU ones (enable-gpu, in-process-gpu, enable-unsafe-swiftshader,
//     enable-unsafe-webgpu, disable-gpu-sandbox) are dropped: chromium always
//     gets --disable-gpu, since with GPU switches it sent no frames and hung a
//     video page;
//   - "no-sandbox" renders pages unsandboxed: honoured only when the shell
//     runs as root, where chromium refuses to start with its sandbox; elsewhere
//     it is dropped, and "no-zygote" (which chromium accepts only without the
//     sandbox) with it;
//   - "mojo-platform-channel-handle" is the shell's own (the library's Browser
//     connection, taken by the IPC layer) and is not passed on;
//   - anything else is dropped and reported.
// The shell adds what it needs to drive chromium (headless mode, the DevTools
// pipe, no background networking).
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace headless_shell {

struct ShellCommandLine {
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    // Switches for chromium, each "--name" or "--name=value", without the
    // profile folder and the certificate list (added at launch).
    std::vector<std::string> chromium_switches;
    // Switches that were dropped, as written, for the log.
    std::vector<std::string> dropped;
};

// `arguments` without the program name. An error names a malformed window
// size; without one the size is 800 x 600, chromium's own.
std::expected<ShellCommandLine, std::string> parse_shell_command_line(
    std::span<const std::string> arguments, bool running_as_root);

// "W,H" with both in 1..16384.
std::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> parse_window_size(
    std::string_view text);

}  // namespace headless_shell
