#include "engine/runtime/logging/named_logger.h"

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>

#include <iterator>
#include <string>
#include <string_view>

#include "engine/runtime/logging/callback_sink.h"
#include "engine/runtime/logging/level_settings.h"
#include "engine/runtime/logging/log_callback.h"

namespace logging {

namespace {

std::string line_pattern(const std::string& name) {
    std::string pattern = "[%Y-%m-%d %H:%M:%S.%e] ";
    if (!name.empty()) {
        pattern += "[" + name + "] ";
    }
    return pattern + "[%^%l%$] %v";
}

// The default logger's sink runs this library's code, while spdlog's registry
// lives in spdlog's own shared library and may outlive this one (a host that
// unloads the engine). The logger therefore leaves the registry when this
// library's statics are destroyed, unless someone has replaced it.
class DefaultLoggerInstallation {
public:
    DefaultLoggerInstallation() : logger_(create_logger("")) {
        spdlog::set_default_logger(logger_);
    }
    ~DefaultLoggerInstallation() {
        if (spdlog::default_logger_raw() == logger_.get()) {
            spdlog::set_default_logger(nullptr);
        }
    }
    DefaultLoggerInstallation(const DefaultLoggerInstallation&) = delete;
    DefaultLoggerInstallation& operator=(const DefaultLoggerInstallation&) = delete;

private:
    std::shared_ptr<spdlog::logger> logger_;
};

// Reads SPDLOG_LEVEL and installs the default logger. Magic statics rather
// than std::call_once: a set-up that throws counts as not done, and the next
// caller runs it again.
void ensure_one_time_setup() {
    environment_level_settings();
    static const DefaultLoggerInstallation installation;
    (void)installation;
}

// A line as the host receives it: its control characters (a line feed or a
// terminal escape in a pool's name or a reply's text) written as visible
// escapes, so that no message splits a line of the host's log or drives its
// terminal (a tab splits nothing and indents the engine's own lines: it
// stays); then the formatter's one line feed.
std::string host_line(std::string_view formatted) {
    if (formatted.ends_with('\n')) {
        formatted.remove_suffix(1);
    }
    std::string line;
    line.reserve(formatted.size() + 1);
    for (const char c : formatted) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t') {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            fmt::format_to(std::back_inserter(line), "\\x{:02x}", byte);
        }
    }
    line += '\n';
    return line;
}

}  // namespace

std::shared_ptr<spdlog::logger> create_logger(const std::string& name) {
    const std::string pattern = line_pattern(name);
    auto formatter = std::make_shared<spdlog::pattern_formatter>(
        pattern, spdlog::pattern_time_type::local, "\n");

    // Runs under the sink's mutex, which also serialises the formatter's use.
    auto sink = std::make_shared<CallbackSink>([formatter](const spdlog::details::log_msg& msg) {
        if (log_callback() == nullptr) {
            return;
        }
        spdlog::memory_buf_t buffer;
        formatter->format(msg, buffer);
        const std::string text = host_line(std::string_view(buffer.data(), buffer.size()));
        // Read again: the callback may have been removed while formatting.
        if (zelto::internal::LogCallback callback = log_callback()) {
            callback(static_cast<int>(msg.level), text);
        }
    });
    sink->set_level(spdlog::level::info);

    auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
    logger->set_pattern(pattern, spdlog::pattern_time_type::local);
    logger->set_level(environment_level_settings().level_for(name));
    return logger;
}

std::shared_ptr<spdlog::logger> make_logger(const std::string& name,
                                            std::optional<spdlog::level::level_enum> level) {
    ensure_one_time_setup();

    std::string candidate = name;
    for (int counter = 0; spdlog::get(candidate) != nullptr; ++counter) {
        candidate = fmt::format("{}.{:03}", name, counter);
    }
    std::shared_ptr<spdlog::logger> logger = create_logger(candidate);
    if (level) {
        logger->set_level(*level);
    }
    return logger;
}

NamedLogger::~NamedLogger() {
    spdlog::drop(logger_->name());
}

}  // namespace logging
