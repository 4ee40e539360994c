/*
 * Looks up interfaces and default gateways through one libnl routing socket that is connected on
 * demand and shared by both queries. Each query copies what it needs into plain values before the
 * libnl objects are released, so no result points into library memory. A failure to read the
 * routing table discards the socket, and the next query connects a new one.
 */
#include "engine/system/probes/route_netlink.h"

#include <linux/rtnetlink.h>
#include <netlink/addr.h>
#include <netlink/cache.h>
#include <netlink/netlink.h>
#include <netlink/route/link.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>
#include <netlink/socket.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>

#include "engine/network/socket/address_family.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace system_probes {

namespace {

using utils::network::IpAddress;

struct FreeCache {
    void operator()(nl_cache* cache) const { nl_cache_free(cache); }
};

struct PutLink {
    void operator()(rtnl_link* link) const { rtnl_link_put(link); }
};

// Chooses the family by length: 4 bytes give IPv4, 16 give IPv6, and any other length gives none.
// The bytes are copied, so the result outlives the nl_addr.
std::optional<IpAddress> addressOf(const nl_addr* address) {
    const auto* bytes = static_cast<const std::uint8_t*>(nl_addr_get_binary_addr(address));
    if (bytes == nullptr) {
        return std::nullopt;
    }
    switch (nl_addr_get_len(address)) {
        case 4: {
            std::array<std::uint8_t, 4> v4{};
            std::copy_n(bytes, v4.size(), v4.begin());
            return IpAddress::ipv4(v4);
        }
        case 16: {
            std::array<std::uint8_t, 16> v6{};
            std::copy_n(bytes, v6.size(), v6.begin());
            return IpAddress::ipv6(v6);
        }
        default:
            return std::nullopt;
    }
}

bool isDefaultRoute(rtnl_route* route) {
    // Other tables and types, such as blackhole or unreachable routes, carry no ordinary outgoing
    // traffic through a gateway.
    if (rtnl_route_get_table(route) != RT_TABLE_MAIN || rtnl_route_get_type(route) != RTN_UNICAST) {
        return false;
    }
    const nl_addr* destination = rtnl_route_get_dst(route);
    return destination == nullptr || nl_addr_get_prefixlen(destination) == 0;
}

}  // namespace

void RouteNetlink::FreeSocket::operator()(nl_sock* socket) const {
    nl_socket_free(socket);
}

// Defined here, where the libnl headers are included, so that the class header needs only a
// forward declaration of nl_sock.
RouteNetlink::RouteNetlink() = default;
RouteNetlink::~RouteNetlink() = default;

// Returns a pointer still owned by socket_, or null. A socket is stored only after it has
// connected, so a failed attempt leaves nothing behind and the next call tries again.
nl_sock* RouteNetlink::socket() {
    if (socket_) {
        return socket_.get();
    }
    std::unique_ptr<nl_sock, FreeSocket> fresh(nl_socket_alloc());
    if (!fresh || nl_connect(fresh.get(), NETLINK_ROUTE) != 0) {
        return nullptr;
    }
    socket_ = std::move(fresh);
    return socket_.get();
}

std::optional<RouteLink> RouteNetlink::link(const std::string& name) {
    nl_sock* sock = socket();
    if (sock == nullptr) {
        return std::nullopt;
    }
    rtnl_link* raw = nullptr;
    // Index 0 makes the lookup go by name. The link comes back with a reference held for the
    // caller, which PutLink gives up.
    if (rtnl_link_get_kernel(sock, 0, name.c_str(), &raw) != 0 || raw == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<rtnl_link, PutLink> found(raw);
    RouteLink link;
    link.index = static_cast<std::uint32_t>(rtnl_link_get_ifindex(found.get()));
    if (const char* kind = rtnl_link_get_type(found.get())) {
        link.kind = kind;
    }
    return link;
}

std::optional<IpAddress> RouteNetlink::defaultGateway(std::uint32_t index,
                                                      utils::network::AddressFamily family) {
    const bool ipv4 = family == utils::network::AddressFamily::IPv4;
    nl_sock* sock = socket();
    nl_cache* raw = nullptr;
    // The family limits the dump to IPv4 or IPv6 routes, so every gateway compared below belongs
    // to the family asked for.
    if (sock == nullptr || rtnl_route_alloc_cache(sock, ipv4 ? AF_INET : AF_INET6, 0, &raw) != 0) {
        // A socket left in a bad state is opened afresh next time.
        socket_.reset();
        logging::loggers::detection_network()->error("Failed to get routing table");
        return std::nullopt;
    }
    // The cache owns the route objects walked below, and they are not released one by one.
    const std::unique_ptr<nl_cache, FreeCache> routes(raw);
    for (nl_object* object = nl_cache_get_first(routes.get()); object != nullptr;
         object = nl_cache_get_next(object)) {
        auto* route = reinterpret_cast<rtnl_route*>(object);
        if (!isDefaultRoute(route)) {
            continue;
        }
        const int hops = rtnl_route_get_nnexthops(route);
        // A multipath default route has several next hops, perhaps on different interfaces, so
        // each is checked against the index.
        for (int i = 0; i < hops; ++i) {
            rtnl_nexthop* hop = rtnl_route_nexthop_n(route, i);
            if (hop == nullptr || rtnl_route_nh_get_ifindex(hop) != static_cast<int>(index)) {
                continue;
            }
            if (const nl_addr* gateway = rtnl_route_nh_get_gateway(hop)) {
                if (auto address = addressOf(gateway)) {
                    return address;
                }
            }
            // On-link default route (a point-to-point link): no next hop.
            return ipv4 ? IpAddress::ipv4({}) : IpAddress::ipv6({});
        }
    }
    return std::nullopt;
}

}  // namespace system_probes
