/*
 * Draws one event-loop type key on the first call and returns that same value afterwards.
 */
#include "engine/api/engine/load/network_loop_key.h"

#include "engine/runtime/event_loop/loop_stack.h"

namespace network {

std::int32_t network_loop_type_key() {
    static const std::int32_t key = utils::event_loop::draw_type_key();
    return key;
}

}  // namespace network
