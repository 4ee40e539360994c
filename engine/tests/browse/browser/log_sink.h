// browser::LogSink: where an engine listener sends the page's console lines
// and the headless shell's own log lines. Both calls come on the browser
// thread; the texts are valid only during the call.
#pragma once

#include <cstdint>

namespace browser {

class LogSink {
public:
    LogSink() = default;
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    virtual ~LogSink() = default;

    // level: 0 debug, 1 log or info, 2 warning, 3 error.
    virtual void console(std::uint32_t level, const char* message, std::uint32_t line,
                         const char* source) = 0;
    virtual void browserLog(const char* text) = 0;
};

}  // namespace browser
