// Crash reporting of the program: a small layer of our own that keeps every
// report on this machine (nothing is uploaded).
//
// init() makes the report database (a 0700 folder) and installs a handler for
// the fatal signals. On such a signal the crashing thread writes one report
// folder under <database>/reports/:
//   event.json  release, signal, contexts and user, as set before the crash
//   stack.dump  the crashing thread's frames (boost stacktrace's raw dump)
//   maps        the process's mappings, to place those frames in their files
//   ...         the attachments of the on-crash hook (such as "engine.log")
// then runs the handler program on the folder, which adds stack.txt with the
// frames named, and lets the signal take its course. Everything done at crash
// time is async-signal-safe: texts are prepared when they are set, and no
// lock is taken.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace crash {

// The report being written, handed to the on-crash hook on the crashing
// thread. Its operations are async-signal-safe.
class Report {
public:
    static constexpr int kMaxAttachments = 8;

    explicit Report(int folderFd) : folderFd_(folderFd) {}

    // Adds the attachment `name` (a plain file name), written by `write` into
    // the file descriptor it receives. False when the file cannot be made.
    bool attach(const char* name, void (*write)(int fd));

    // Removes the attachments again (a discarded report).
    void discard();

private:
    int folderFd_;
    const char* names_[kMaxAttachments] = {};
    int count_ = 0;
};

// Returns the report to keep, or null to discard it.
using OnCrash = Report* (*)(Report* report);

struct Options {
    std::string dsn;  // where reports would be sent; kept, never used
    std::string handlerPath;
    std::string databasePath;
    std::string release;
    OnCrash onCrash = nullptr;
};

struct User {
    std::string id;
    std::string username;
    std::string email;
    std::string ipAddress;
};

// Makes the database folder and installs the handlers. False (and nothing
// installed) when the folder cannot be made or is not the owner's alone.
bool init(const Options& options);
// Removes the handlers; later crashes write nothing.
void close();
bool active();

// Shown in every later report: `value` under "contexts"/`key`.
void setContext(const std::string& key, const nlohmann::json& value);
void setUser(const User& user);

// The folder reports go to while active: <database>/reports.
std::string reportsPath();

}  // namespace crash
