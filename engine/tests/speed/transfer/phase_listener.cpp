/*
 * Logs at info level, keeping spdlog out of the listener templates' header.
 */
#include "engine/tests/speed/transfer/phase_listener.h"

#include <spdlog/spdlog.h>

namespace test_manager::common {

void log_stream_error(const char* text) {
    spdlog::info(text);
}

}  // namespace test_manager::common
