/*
 * Applies thread counts from the web service without letting a 0 replace the held count; both
 * automatic forms share one zero check.
 */
#include "engine/web_service/replies/server_values.h"

namespace web_service {

void assign_threads_if_auto(bool automatic, std::uint8_t& threads, std::uint8_t value) {
    if (value != 0) {
        assign_if_auto(automatic, threads, value);
    }
}

void assign_threads_if_auto(zelto::pimpl::Setting<std::uint8_t>& threads, std::uint8_t value) {
    assign_threads_if_auto(threads.automatic, threads.value, value);
}

void assign_threads_if_set(std::uint8_t& threads, std::int32_t value) {
    // Narrowed before assign_if_set tests for 0: 256 becomes 0 and is dropped, 260 stores 4.
    assign_if_set(threads, static_cast<std::uint8_t>(value));
}

}  // namespace web_service
