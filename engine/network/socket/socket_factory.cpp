#include "engine/network/socket/socket_factory.h"

#include <limits>
#include <memory>

#include "engine/network/socket/socket_creators.h"

namespace network {

using utils::network::AddressFamily;

SocketFactory::~SocketFactory() = default;

SocketFactory* thread_socket_factory() {
    // One per thread, destroyed with the thread together with its pool.
    thread_local std::unique_ptr<SocketFactory> factory = std::make_unique<SocketFactory>();
    return factory.get();
}

SocketPtr SocketFactory::create_socket(std::string_view scheme,
                                       utils::network::SocketOptions& options) {
    return create_with_creator(scheme, options);
}

bool SocketFactory::usable(Connection& connection, AddressFamily entry_family,
                           AddressFamily family) const {
    if (family == AddressFamily::Any || entry_family == family) {
        return true;
    }
    // A restricted request may share an unrestricted connection only when
    // that connection's peer is of the requested family.
    return entry_family == AddressFamily::Any && connection.peer_family == family;
}

Connection* SocketFactory::find_connection(std::string_view key, AddressFamily family) {
    // The first entry of the text: families order by their numbers.
    auto it = pool_.lower_bound(PoolKey{
        std::string(key), static_cast<AddressFamily>(std::numeric_limits<std::int32_t>::min())});
    // Best first: idle exact entry, idle compatible entry, then the same in use.
    Connection* best = nullptr;
    int best_rank = 4;
    while (it != pool_.end() && it->first.text == key) {
        Connection& connection = it->second;
        const AddressFamily entry_family = it->first.family;
        auto next = std::next(it);
        if (connection.socket && connection.in_use == nullptr &&
            connection.socket->state(true) == BaseSocket::State::Closed) {
            pool_.erase(it);
        } else if (usable(connection, entry_family, family)) {
            const int rank =
                (connection.in_use != nullptr ? 2 : 0) + (entry_family == family ? 0 : 1);
            if (rank < best_rank) {
                best = &connection;
                best_rank = rank;
            }
        }
        it = next;
    }
    return best;
}

Connection& SocketFactory::emplace_connection(std::string_view key, AddressFamily family) {
    auto [it, inserted] = pool_.try_emplace(PoolKey{std::string(key), family});
    if (inserted) {
        it->second.pool = this;
        it->second.pool_node = it;
    }
    return it->second;
}

void SocketFactory::erase_connection(ConnectionPool::iterator node) {
    pool_.erase(node);
}

SocketPtr WrappingSocketFactory::create_socket(std::string_view scheme,
                                               utils::network::SocketOptions& options) {
    SocketPtr created = create_with_creator(scheme, options);
    return wrapper_(std::move(created));
}

}  // namespace network
