/*
 * Installs handlers for a set of fatal signals and, when one arrives, writes a report folder and
 * runs a program on it before passing the signal on. Ordinary threads do the preparation: init()
 * builds a State and publishes it through g_state, and the setters render JSON text under its
 * mutex. The signal side reaches both through atomic loads and takes no mutex. init() has to come
 * first, since the setters do nothing without a State, and close() puts the earlier signal actions
 * back before it frees the State.
 */
#include "app/crash/crash_reporting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <boost/stacktrace/safe_dump_to.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

// execve() takes the environment explicitly; this gives the handler program the crashed process's
// variables.
extern char** environ;

namespace crash {
namespace {

// A signal's position here is also its position in State::previous, so init(), close() and
// signalIndex() must all go by this array.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
constexpr std::size_t kMaxFrames = 128;
// How long a crashed process waits for the handler program before it goes.
constexpr long kHandlerWaitMs = 10000;

// What one init() sets up. The paths, the release and the hook do not change once the State is
// published, so the signal handler can read them without the mutex.
struct State {
    std::string reportsPath;
    std::string handlerPath;
    std::string release;
    OnCrash onCrash = nullptr;

    // Set from the program's threads; the signal handler reads only `event`.
    std::mutex lock;
    nlohmann::json contexts = nlohmann::json::object();
    nlohmann::json user = nlohmann::json::object();
    // The members of event.json but "signal", rendered when they change. A
    // replaced text is kept (retired) until close(), since a crash may be
    // reading it.
    std::atomic<const std::string*> event{nullptr};
    std::vector<std::unique_ptr<std::string>> retired;

    // The actions in force before init(): close() restores them, and onFatalSignal() passes the
    // signal on to them.
    struct sigaction previous[kSignalCount] = {};
};

std::atomic<State*> g_state{nullptr};
// Set by the first fatal signal and cleared only by init(), so one init() leads to at most one
// report.
std::atomic<bool> g_handling{false};
// A handler cannot run on a stack that has overflowed. This one has to hold, among other things,
// the 4096-byte buffers of writeReport() and copyMaps().
alignas(16) char g_altStack[64 * 1024];

// Under state.lock.
void renderEvent(State& state) {
    // With `replace`, invalid UTF-8 becomes U+FFFD; the default error handler would make dump()
    // throw.
    const auto dump = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // There are no outer braces, because writeEvent() adds them around the signal number and this
    // text.
    auto text = std::make_unique<std::string>("\"release\":" + dump(state.release) +
                                              ",\"contexts\":" + dump(state.contexts) +
                                              ",\"user\":" + dump(state.user));
    // Pairs with the acquire load in writeEvent(): a crashing thread that sees the pointer also
    // sees the finished text. Moving the unique_ptr below leaves the string where it is, so the
    // pointer stays valid.
    state.event.store(text.get(), std::memory_order_release);
    state.retired.push_back(std::move(text));
}

// Async-signal-safe helpers.
void writeAll(int fd, const char* bytes, std::size_t size) {
    // write() may take only part of the bytes, so the loop continues from there. An interrupted
    // call is repeated; another error ends the writing without a message and leaves a shorter
    // file.
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// Appends the decimal digits of `value` at `out`; returns the end.
char* putUnsigned(char* out, unsigned long value) {
    // A 64-bit number has at most 20 digits. They are produced lowest first and copied out in
    // reverse: 305 is stored as 5, 0, 3 and written as "305". The do-while makes 0 give one digit.
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

// Cuts the text off at `end` and adds no terminating null; the caller has to.
char* putText(char* out, const char* end, const char* text) {
    while (*text != '\0' && out < end) {
        *out++ = *text++;
    }
    return out;
}

int createFile(int folderFd, const char* name) {
    return ::openat(folderFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void writeEvent(const State& state, int folderFd, int signal) {
    const int fd = createFile(folderFd, "event.json");
    if (fd < 0) {
        return;
    }
    // The prefix takes 10 of the 32 bytes, which leaves room for any number. Signal 11 gives
    // {"signal":11, and the closing brace follows at the end.
    char head[32] = "{\"signal\":";
    char* end = putUnsigned(head + std::strlen(head), static_cast<unsigned long>(signal));
    writeAll(fd, head, static_cast<std::size_t>(end - head));
    if (const std::string* event = state.event.load(std::memory_order_acquire)) {
        writeText(fd, ",");
        writeAll(fd, event->data(), event->size());
    }
    writeText(fd, "}\n");
    ::close(fd);
}

void writeStack(int folderFd) {
    const int fd = createFile(folderFd, "stack.dump");
    if (fd >= 0) {
        // Skipping 0 frames leaves the reporting code's own frames in front of those of the crash.
        boost::stacktrace::safe_dump_to(0, kMaxFrames, fd);
        ::close(fd);
    }
}

// Load addresses are lost when the process ends, so they have to be copied while it still runs.
void copyMaps(int folderFd) {
    const int in = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    const int out = createFile(folderFd, "maps");
    if (out >= 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Zero means the end of the file; an interrupted read goes round again without writing.
        while ((n = ::read(in, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) {
                writeAll(out, buffer, static_cast<std::size_t>(n));
            }
        }
        ::close(out);
    }
    ::close(in);
}

void runHandler(const State& state, const char* folder) {
    if (state.handlerPath.empty() || ::access(state.handlerPath.c_str(), X_OK) != 0) {
        return;
    }
    // Unlike fork(), _Fork() runs no pthread_atfork handlers, which might wait for a lock that the
    // crashed process holds.
    const pid_t child = ::_Fork();
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(state.handlerPath.c_str()),
                              const_cast<char*>(folder), nullptr};
        ::execve(state.handlerPath.c_str(), argv, environ);
        ::_exit(127);
    }
    if (child < 0) {
        return;
    }
    // 10 ms between checks, so about 1000 checks make up kHandlerWaitMs. A child still running
    // after that is killed and reaped.
    const timespec pause{0, 10 * 1000 * 1000};
    for (long waited = 0; waited < kHandlerWaitMs; waited += 10) {
        // waitpid() gives 0 while the child runs; its pid or an error both mean there is nothing
        // left to wait for.
        if (::waitpid(child, nullptr, WNOHANG) != 0) {
            return;
        }
        ::nanosleep(&pause, nullptr);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

void writeReport(const State& state, int signal) {
    char folder[4096];
    // Keeps 48 bytes for what follows the path: "/", "-", the null and two numbers of up to 20
    // digits make 43.
    const char* limit = folder + sizeof folder - 48;
    char* end = putText(folder, limit, state.reportsPath.c_str());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    *end++ = '/';
    end = putUnsigned(end, static_cast<unsigned long>(now.tv_sec));
    *end++ = '-';
    end = putUnsigned(end, static_cast<unsigned long>(::getpid()));
    *end = '\0';
    // Fails when the name is taken, so an existing report is not mixed with this one. The name is
    // seconds and process id, such as 1700000000-4242.
    if (::mkdir(folder, 0700) != 0) {
        return;
    }
    const int folderFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return;
    }
    Report report(folderFd);
    // The hook runs before the report's own files exist, so after a refusal only attachments need
    // removing; rmdir() works only on an empty folder.
    if (state.onCrash != nullptr && state.onCrash(&report) == nullptr) {
        report.discard();
        ::close(folderFd);
        ::rmdir(folder);
        return;
    }
    writeEvent(state, folderFd, signal);
    writeStack(folderFd);
    copyMaps(folderFd);
    ::close(folderFd);
    // Comes last because the handler program reads the files written above.
    runHandler(state, folder);
}

int signalIndex(int signal) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == signal) {
            return i;
        }
    }
    return -1;
}

void onFatalSignal(int signal, siginfo_t*, void*) {
    State* state = g_state.load(std::memory_order_acquire);
    // Only the first fatal signal writes a report; one that comes while it is
    // written (another thread, or the handler itself failing) goes straight on.
    if (state != nullptr && !g_handling.exchange(true)) {
        writeReport(*state, signal);
    }
    // Hand the signal on to whoever handled it before us, or let it end the
    // process. It is blocked here, so it arrives once this handler returns.
    const int index = signalIndex(signal);
    struct sigaction next {};
    if (state != nullptr && index >= 0) {
        next = state->previous[index];
    }
    // The flag is tested first because sa_handler has a meaning only without SA_SIGINFO. An
    // ignored signal is given the default action too, so that the one raised below ends the
    // process instead of being dropped.
    if ((next.sa_flags & SA_SIGINFO) == 0 &&
        (next.sa_handler == SIG_IGN || next.sa_handler == SIG_DFL)) {
        next.sa_handler = SIG_DFL;
        sigemptyset(&next.sa_mask);
        next.sa_flags = 0;
    }
    ::sigaction(signal, &next, nullptr);
    ::raise(signal);
}

// An alternate stack belongs to the thread that sets it, here the caller of init(). One that is
// already in place is kept.
void useAlternateStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t stack{};
        stack.ss_sp = g_altStack;
        stack.ss_size = sizeof g_altStack;
        ::sigaltstack(&stack, nullptr);
    }
}

}  // namespace

bool Report::attach(const char* name, void (*write)(int fd)) {
    const int fd = createFile(folderFd_, name);
    if (fd < 0) {
        return false;
    }
    if (count_ < kMaxAttachments) {
        // Only the pointer is stored, so `name` must stay valid until discard() can no longer be
        // called.
        names_[count_++] = name;
    }
    write(fd);
    ::close(fd);
    return true;
}

void Report::discard() {
    for (int i = 0; i < count_; ++i) {
        ::unlinkat(folderFd_, names_[i], 0);
    }
    count_ = 0;
}

bool init(const Options& options) {
    // Otherwise a second init() would record onFatalSignal() itself as the previous action.
    close();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path database(options.databasePath);
    fs::create_directories(database, error);
    // An existing folder keeps its old mode through create_directories(), so the mode is set in
    // either case.
    if (error || ::chmod(database.c_str(), 0700) != 0) {
        return false;
    }
    const fs::path reports = database / "reports";
    fs::create_directories(reports, error);
    if (error || ::chmod(reports.c_str(), 0700) != 0) {
        return false;
    }

    auto state = std::make_unique<State>();
    state->reportsPath = reports.string();
    state->handlerPath = options.handlerPath;
    state->release = options.release;
    state->onCrash = options.onCrash;
    {
        const std::lock_guard guard(state->lock);
        renderEvent(*state);
    }
    g_handling.store(false);
    // Published before the handlers are installed, so a signal that comes in between finds the
    // State.
    g_state.store(state.get(), std::memory_order_release);

    useAlternateStack();
    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kFatalSignals[i], &action, &state->previous[i]);
    }
    // From here on g_state holds the only pointer, and close() deletes it.
    state.release();
    return true;
}

void close() {
    State* state = g_state.load(std::memory_order_acquire);
    if (state == nullptr) {
        return;
    }
    // The handlers go first, so that a later signal does not reach onFatalSignal() for a State
    // being freed.
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kFatalSignals[i], &state->previous[i], nullptr);
    }
    g_state.store(nullptr, std::memory_order_release);
    delete state;
}

bool active() {
    return g_state.load(std::memory_order_acquire) != nullptr;
}

void setContext(const std::string& key, const nlohmann::json& value) {
    State* state = g_state.load(std::memory_order_acquire);
    if (state == nullptr) {
        return;
    }
    const std::lock_guard guard(state->lock);
    // Replaces an earlier value of the same key; the other contexts stay.
    state->contexts[key] = value;
    renderEvent(*state);
}

void setUser(const User& user) {
    State* state = g_state.load(std::memory_order_acquire);
    if (state == nullptr) {
        return;
    }
    const std::lock_guard guard(state->lock);
    // Replaces the whole user, so a field left empty does not keep its earlier text.
    state->user = {{"id", user.id},
                   {"username", user.username},
                   {"email", user.email},
                   {"ip_address", user.ipAddress}};
    renderEvent(*state);
}

std::string reportsPath() {
    const State* state = g_state.load(std::memory_order_acquire);
    return state == nullptr ? std::string() : state->reportsPath;
}

}  // namespace crash
