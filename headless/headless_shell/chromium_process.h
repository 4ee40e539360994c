// headless_shell::ChromiumProcess: the chromium browser the shell drives,
// started in a profile folder of its own and its own process group, with the
// DevTools pipe on its descriptors 3 (commands in) and 4 (answers and events
// out). The profile folder is removed when the process has ended.
//
// Chromium's own temporary folders go to TMPDIR: its process-singleton socket
// lies in one there, which a killed chromium leaves behind. Whoever starts it
// gives it a TMPDIR of its own and removes that afterwards (libpage_probe does
// so for the shell, and the shell's chromium inherits it).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"
#include "trusted_authorities.h"

namespace headless_shell {

using page_probe::ipc::Fd;

class ChromiumProcess {
public:
    // Starts `executable` with `switches`, then "--user-data-dir=" a fresh
    // folder under TMPDIR (else /tmp), then `url`. With `authorities` (DER
    // certificates), chromium's HOME is the folder "home" in the profile, whose
    // NSS database trusts them for TLS servers (trusted_authorities.h), but
    // those NSS refused (refused_authorities()). The error says what failed.
    static std::expected<std::unique_ptr<ChromiumProcess>, std::string> start(
        const std::string& executable, const std::vector<std::string>& switches,
        const std::string& url, std::span<const std::string> authorities = {});

    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;
    // stop() without grace.
    ~ChromiumProcess();

    pid_t pid() const { return pid_; }
    const std::filesystem::path& profile() const { return profile_; }
    // The authorities of start() that chromium's database left out.
    const std::vector<RefusedAuthority>& refused_authorities() const {
        return refused_authorities_;
    }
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
    std::vector<RefusedAuthority> refused_authorities_;
    Fd to_browser_;
    Fd from_browser_;
};

}  // namespace headless_shell
