// The page log of a browser run.
#include "engine/tests/browse/browser/page_log_sink.h"

#include <fmt/format.h>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/text.h"

namespace browser {

namespace {

const char* or_empty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

std::string formatConsoleLine(const char* message, std::uint32_t line, const char* source) {
    return fmt::format("[Console @{:.60}:{}] {}", or_empty(source), line, or_empty(message));
}

void PageLogSink::console(std::uint32_t, const char* message, std::uint32_t line,
                          const char* source) {
    const std::string formatted = formatConsoleLine(message, line, source);
    logging::loggers::browser()->debug("console log: {}", formatted);
    // The web player uploads this text: a page that logs without end must not
    // grow it without end.
    if (full_ || text_.size() + formatted.size() + 1 > kMaxTextBytes) {
        full_ = true;
        return;
    }
    text_ += formatted;
    text_ += '\n';
}

void PageLogSink::browserLog(const char* text) {
    logging::loggers::browser()->info("browser log: {}", utils::trim_right(or_empty(text)));
}

}  // namespace browser
