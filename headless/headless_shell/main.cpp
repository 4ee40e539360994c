// headless_shell: the child process that libpage_probe starts. It drives
// chromium over the DevTools pipe and serves the library over the channel
// named on its command line.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "headless/libpage_probe/internal/ipc/child_side.h"
#include "shell.h"
#include "shell_log.h"

int main(int argc, char** argv) {
    // A peer that went away shows as an error on the write, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    // Chromium's helper processes left behind when it ends become ours to
    // reap, rather than zombies of an init that may reap late.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const headless_shell::ShellLog log;

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto command_line = headless_shell::parse_shell_command_line(arguments, ::geteuid() == 0);
    if (!command_line) {
        log.line(command_line.error());
        return 2;
    }
    auto browser = page_probe::ipc::accept_browser_connection(argc, argv);
    if (!browser) {
        log.line(browser.error());
        return 2;
    }
    return headless_shell::run_shell(*command_line, std::move(*browser),
                                     headless_shell::settings_from_environment());
}
