// system_probes::RouteNetlink: the rtnetlink socket of one probe (libnl-3):
// interface lookups by name and the default route of an interface. The
// socket is opened on first use and kept, so that a steady scan reuses it.
// One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/network/socket/ip_address.h"

struct nl_sock;

namespace system_probes {

struct RouteLink {
    std::uint32_t index = 0;
    std::string kind;  // the link kind of a virtual interface ("veth", "bridge"); else empty
};

class RouteNetlink {
public:
    RouteNetlink();
    RouteNetlink(const RouteNetlink&) = delete;
    RouteNetlink& operator=(const RouteNetlink&) = delete;
    ~RouteNetlink();

    // None when the kernel knows no interface of that name.
    std::optional<RouteLink> link(const std::string& name);

    // The first default route of the main table, in the kernel's order, that
    // leaves through interface `index` (IPv4 or IPv6): its gateway, or the
    // zero address of the family when it has none. None without such a
    // route; a table that cannot be read also logs "Failed to get routing
    // table" at error level on "detection.network".
    std::optional<utils::network::IpAddress> defaultGateway(std::uint32_t index,
                                                            utils::network::AddressFamily family);

private:
    nl_sock* socket();

    struct FreeSocket {
        void operator()(nl_sock* socket) const;
    };
    std::unique_ptr<nl_sock, FreeSocket> socket_;
};

}  // namespace system_probes
