#include "engine/runtime/event_loop/error_line.h"

#include <uv.h>

#include <cstdio>
#include <exception>
#include <string>

namespace utils::event_loop::detail {

void write_error_line(std::string_view line) {
    // One write per line, so lines of concurrent loops do not interleave.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void write_uv_error(std::string_view call, int code) {
    std::string line(call);
    line += ": ";
    line += uv_strerror(code);
    write_error_line(line);
}

void write_current_exception(std::string_view where) noexcept {
    try {
        std::string line(where);
        line += ": ";
        try {
            throw;
        } catch (const std::exception& e) {
            line += e.what();
        } catch (...) {
            line += "unknown exception";
        }
        write_error_line(line);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace utils::event_loop::detail
