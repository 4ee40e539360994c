// The host's log callback: one process-wide slot holding the function that
// receives every engine log line at info level and above. The engine writes no
// log file and no console output of its own; without a callback, lines are
// dropped.
#pragma once

#include <string>

#include "engine/api/export.h"

namespace zelto::internal {

// Receives the spdlog level number (2 info, 3 warning, 4 error, 5 critical) and
// the whole formatted line, ending in "\n". Called on the thread that logged,
// possibly from several threads at once; the text is valid only during the call.
// It must not log through the engine logger that is calling it.
using LogCallback = void (*)(int level, const std::string& text);

// Installs, replaces or (with null) removes the host callback. Callable at any
// time from any thread; takes effect from the next record.
ZELTO_EXPORT void set_log_callback(LogCallback callback);

}  // namespace zelto::internal

namespace logging {

// The installed callback, or null. One atomic read: a callback removed
// concurrently is either returned or not, never half-written.
zelto::internal::LogCallback log_callback();

}  // namespace logging
