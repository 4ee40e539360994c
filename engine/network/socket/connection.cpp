#include "engine/network/socket/connection.h"

#include "engine/network/socket/socket_factory.h"

namespace network {

void Connection::release() {
    if (!socket) {
        drop();
        return;
    }
    in_use = nullptr;
}

void Connection::drop() {
    if (in_use != nullptr) {
        *in_use = nullptr;
        in_use = nullptr;
    }
    if (pool != nullptr && pool_node) {
        // Destroys this object: nothing of it is touched afterwards.
        pool->erase_connection(*pool_node);
    }
}

}  // namespace network
