// detection::network::common::is_available: whether a local address is the
// one the system would send from to reach the internet.
//
// The probe connects a datagram socket to a public name server of the same
// family (settings::route_probe_ipv4/ipv6, port settings::route_probe_port)
// and compares the source address the system picked with the given one.
// Connecting a datagram socket sends nothing. A plain blocking call sequence
// on the calling thread.
#pragma once

#include <netinet/in.h>

namespace detection::network::common {

// True when the route's source address has the same 4 bytes. False when the
// socket cannot be made, connected or asked for its address, or when the
// target setting is not a numeric address.
bool is_available(const sockaddr_in& local);
// The same for IPv6: the 16 address bytes; ports, flow information and scope
// are not compared.
bool is_available(const sockaddr_in6& local);

}  // namespace detection::network::common
