/*
 * Builds one ffmpeg command line, starts it with posix_spawn and blocks until that child has
 * ended. The CPU figures come from the usage record that wait4 fills for this one child, so
 * earlier children do not add to them.
 */
#include "reference_run.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cpu_clock.h"

// POSIX leaves this declaration to the program; passing it on gives the child this process's
// environment.
extern char** environ;

namespace zelto_bench {

std::expected<ChildCpu, std::string> runReference(const std::string& ffmpeg,
                                                  const std::string& clip,
                                                  const std::string& pixelFormat, int frameLimit) {
    std::vector<std::string> args{ffmpeg,     "-nostdin", "-hide_banner", "-loglevel", "error",
                                  "-threads", "1",        "-i",           clip};
    if (frameLimit > 0) {
        args.insert(args.end(), {"-frames:v", std::to_string(frameLimit)});
    }
    // Output options must stand after the input and before the output name, so the frame limit
    // goes in ahead of these.
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", pixelFormat, "-y", "/dev/null"});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change from here until
    // the spawn.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const double start = wallSeconds();
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, and it does not search PATH,
    // so the program must be given as a path.
    if (const int error =
            ::posix_spawn(&child, ffmpeg.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        return std::unexpected(fmt::format("Cannot start {}: {}", ffmpeg, std::strerror(error)));
    }
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR only means waiting
    // again.
    do {
        waited = ::wait4(child, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        return std::unexpected(fmt::format("wait4 failed: {}", std::strerror(errno)));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This prints the raw wait status: on Linux exit code 1 shows as 0x100 and death by signal
        // 9 as 0x9.
        return std::unexpected(fmt::format("{} ended with status {:#x}", ffmpeg, status));
    }
    return ChildCpu{toSeconds(usage.ru_utime), toSeconds(usage.ru_stime), wallSeconds() - start};
}

}  // namespace zelto_bench
