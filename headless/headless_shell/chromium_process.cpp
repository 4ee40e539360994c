#include "chromium_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "trusted_authorities.h"

extern char** environ;

namespace headless_shell {
namespace {

std::string errno_text(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// A pipe whose both ends are close-on-exec and numbered above 4, so that the
// dup2 onto 3 and 4 in the child never meets one of them.
std::expected<std::pair<Fd, Fd>, std::string> make_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(errno_text("pipe", errno));
    }
    Fd read_end(::fcntl(ends[0], F_DUPFD_CLOEXEC, 10));
    Fd write_end(::fcntl(ends[1], F_DUPFD_CLOEXEC, 10));
    ::close(ends[0]);
    ::close(ends[1]);
    if (!read_end || !write_end) {
        return std::unexpected(errno_text("fcntl", errno));
    }
    return std::pair{std::move(read_end), std::move(write_end)};
}

std::filesystem::path temporary_folder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? std::filesystem::path(tmp) : "/tmp";
}

// This process's environment with HOME set to `home`, "NAME=value" each.
std::vector<std::string> environment_with_home(const std::filesystem::path& home) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("HOME=")) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("HOME=" + home.string());
    return environment;
}

// The home folder in `profile` whose NSS database trusts `authorities`, but
// those it refused, which go to `refused`.
std::expected<std::filesystem::path, std::string> make_trusting_home(
    const std::filesystem::path& profile, std::span<const std::string> authorities,
    std::vector<RefusedAuthority>& refused) {
    const std::filesystem::path home = profile / "home";
    const std::filesystem::path database = home / ".pki" / "nssdb";
    std::error_code error;
    std::filesystem::create_directories(database, error);
    if (error) {
        return std::unexpected("trust database: " + error.message());
    }
    auto written = write_trust_database(database, authorities);
    if (!written) {
        return std::unexpected("trust database: " + written.error());
    }
    refused = std::move(*written);
    return home;
}

// How long the rest of the process group gets to die after the kill.
constexpr std::chrono::milliseconds kGroupExitWait{2000};

// Whether the process has ended, without reaping it, so that its process
// group cannot be reused before we swept it.
bool has_exited(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == ECHILD;
    }
    return info.si_pid == pid;
}

// Whether a process of group `group` is alive (a zombie is not).
bool has_live_member(pid_t group) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] < '0' || name[0] > '9') {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // After "(name) ": state, parent, group.
        const std::size_t end = line.rfind(')');
        if (end == std::string::npos || end + 2 >= line.size()) {
            continue;
        }
        std::istringstream fields(line.substr(end + 2));
        char state = 0;
        long parent = 0;
        long process_group = 0;
        fields >> state >> parent >> process_group;
        if (process_group == group && state != 'Z' && state != 'X') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::expected<std::unique_ptr<ChromiumProcess>, std::string> ChromiumProcess::start(
    const std::string& executable, const std::vector<std::string>& switches, const std::string& url,
    std::span<const std::string> authorities) {
    std::unique_ptr<ChromiumProcess> process(new ChromiumProcess());

    std::string profile_template = (temporary_folder() / "headless_shell.XXXXXX").string();
    if (::mkdtemp(profile_template.data()) == nullptr) {
        return std::unexpected(errno_text("profile folder", errno));
    }
    process->profile_ = profile_template;

    std::vector<std::string> environment;
    if (!authorities.empty()) {
        auto home =
            make_trusting_home(process->profile_, authorities, process->refused_authorities_);
        if (!home) {
            std::filesystem::remove_all(process->profile_);
            return std::unexpected(home.error());
        }
        environment = environment_with_home(*home);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    auto commands = make_pipe();  // we write, chromium reads on 3
    auto answers = make_pipe();   // chromium writes on 4, we read
    if (!commands || !answers) {
        std::filesystem::remove_all(process->profile_);
        return std::unexpected(!commands ? commands.error() : answers.error());
    }

    std::vector<std::string> arguments;
    arguments.push_back(executable);
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    arguments.push_back("--user-data-dir=" + process->profile_.string());
    if (!url.empty()) {
        arguments.push_back(url);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, commands->first.get(), 3);
    posix_spawn_file_actions_adddup2(&actions, answers->second.get(), 4);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Its own process group: renderers and helpers left behind when the
    // browser process ends are swept with it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(),
                                    environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::filesystem::remove_all(process->profile_);
        return std::unexpected(errno_text(executable.c_str(), error));
    }
    process->pid_ = pid;
    process->to_browser_ = std::move(commands->second);
    process->from_browser_ = std::move(answers->first);
    ::fcntl(process->to_browser_.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(process->from_browser_.get(), F_SETFL, O_NONBLOCK);
    return process;
}

ChromiumProcess::~ChromiumProcess() {
    stop(std::chrono::milliseconds(0));
}

void ChromiumProcess::stop(std::chrono::milliseconds grace) {
    to_browser_.reset();
    from_browser_.reset();
    if (pid_ > 0) {
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (!has_exited(pid_) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The browser process is still ours (running or a zombie), so its
        // group number cannot have been reused.
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Its other processes die in their own time; none may still write
        // into the profile while it is removed. Those that became ours (the
        // shell is their subreaper) are reaped on the way.
        const auto gone_by = std::chrono::steady_clock::now() + kGroupExitWait;
        while (std::chrono::steady_clock::now() < gone_by) {
            while (::waitpid(-pid_, &status, WNOHANG) > 0) {
            }
            if (!has_live_member(pid_)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
    }
    if (!profile_.empty()) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::error_code error;
            std::filesystem::remove_all(profile_, error);
            if (!error) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        profile_.clear();
    }
}

}  // namespace headless_shell
