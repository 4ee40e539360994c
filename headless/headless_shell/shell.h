// headless_shell::Shell: the child process as a whole. It starts chromium at
// once, opens the page while the library's Observe is on its way, answers
// Observe when both are there, and serves the library until Shutdown or until
// the library goes away. When chromium cannot start or ends on its own, the
// library still gets its Observe answer, then a log line and a page load
// error (unless the page had reported already); scripts then answer "" until
// Shutdown.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "headless/libpage_probe/internal/ipc/connection.h"

namespace headless_shell {

// Where chromium is: ZELTO_CHROMIUM_PATH, else Debian's binary (not its
// wrapper script, which adds switches of its own).
inline constexpr const char* kDefaultChromium = "/usr/lib/chromium/chromium";

struct ShellSettings {
    std::string chromium;
    std::string extra_ca_file;  // ZELTO_EXTRA_CA_FILE; empty: none
};

// The settings from the environment.
ShellSettings settings_from_environment();

// Runs the shell to its end; the exit code.
int run_shell(const ShellCommandLine& command_line, page_probe::ipc::Connection browser,
              const ShellSettings& settings);

}  // namespace headless_shell
