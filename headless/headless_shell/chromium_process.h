// headless_shell::ChromiumProcess: the chromium browser the shell drives,
// started in a profile folder of its own and its own process group, with the
// DevTools pipe on its descriptors 3 (commands in) and 4 (answers and events
// out). The profile folder is removed when the process has ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"

namespace headless_shell {

using page_probe::ipc::Fd;

class ChromiumProcess {
public:
    // Starts `executable` with `switches`, then "--user-data-dir=" a fresh
    // folder under TMPDIR (else /tmp), then `url`. The error says what failed.
    static std::expected<std::unique_ptr<ChromiumProcess>, std::string> start(
        const std::string& executable, const std::vector<std::string>& switches,
        const std::string& url);

    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;
    // stop() without grace.
    ~ChromiumProcess();

    pid_t pid() const { return pid_; }
    const std::filesystem::path& profile() const { return profile_; }
    // Our ends of the pipe, non-blocking.
    int to_browser() const { return to_browser_.get(); }
    int from_browser() const { return from_browser_.get(); }

    // Closes the pipe, which makes chromium quit, and waits up to `grace` for
    // it (it takes most of a second); then kills whatever is left of its
    // process group, reaps the browser process and removes the profile.
    // Callable more than once.
    void stop(std::chrono::milliseconds grace);

private:
    ChromiumProcess() = default;

    pid_t pid_ = -1;
    std::filesystem::path profile_;
    Fd to_browser_;
    Fd from_browser_;
};

}  // namespace headless_shell
