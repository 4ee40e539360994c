// How the event-loop layer reports its failures: one line on standard error
// each, flushed at once. Nothing is thrown for them, and no exception is let
// through libuv's C callbacks.
#pragma once

#include <string_view>

namespace utils::event_loop::detail {

void write_error_line(std::string_view line);
// "<call>: <libuv's text for code>".
void write_uv_error(std::string_view call, int code);
// "<where>: <what>" for the exception being handled; call it from a catch block.
void write_current_exception(std::string_view where) noexcept;

}  // namespace utils::event_loop::detail
