// browser::PageLogSink: logs a page's console and the shell's log lines on the
// "browser" logger and keeps the console lines as text, one formatted line and
// a newline per message:
//
//   [Console @<first 60 characters of the source>:<line>] <message>
//
// The text grows on the browser thread; its owner takes it once the run's
// BrowserSession::stop has returned. It keeps at most kMaxTextBytes: a line
// that would not fit whole is dropped, as is everything after it.
#pragma once

#include <cstddef>
#include <string>

#include "engine/tests/browse/browser/log_sink.h"

namespace browser {

// The console line of one message, as kept and logged.
std::string formatConsoleLine(const char* message, std::uint32_t line, const char* source);

class PageLogSink final : public LogSink {
public:
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

    PageLogSink() = default;

    // The level is not used.
    void console(std::uint32_t level, const char* message, std::uint32_t line,
                 const char* source) override;
    // Logged without its trailing blanks and line ends; nothing is kept.
    void browserLog(const char* text) override;

    const std::string& text() const { return text_; }
    std::string takeText() { return std::move(text_); }

private:
    std::string text_;
    bool full_ = false;
};

}  // namespace browser
