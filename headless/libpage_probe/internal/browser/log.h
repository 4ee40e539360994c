// The library's log: one line per call on standard error, "page_probe" and
// the level first. Errors are always written; informational lines only when
// SPDLOG_LEVEL asks for info or more, globally ("info") or for this library
// ("page_probe=debug").
#pragma once

#include <string_view>

namespace page_probe::internal {

void log_error(std::string_view text);
void log_info(std::string_view text);
bool info_logging_on();

}  // namespace page_probe::internal
