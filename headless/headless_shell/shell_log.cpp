#include "shell_log.h"

#include <unistd.h>

namespace headless_shell {

void ShellLog::line(std::string_view text) const {
    // One write, so that lines of concurrent processes do not interleave.
    std::string out = "headless_shell[" + std::to_string(::getpid()) + "]: ";
    out.append(text);
    out += '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, out.data(), out.size());
    if (sink_) {
        sink_(std::string(text));
    }
}

}  // namespace headless_shell
