// utils::network::EventType: the progress notifications a connection gives to
// the on_event callback of its options.
#pragma once

#include <cstdint>

namespace utils::network {

enum class EventType : std::int32_t {
    Resolving = 0,   // a name lookup starts
    Connecting = 1,  // before the connect of a connection
    Connected = 2,   // the TCP connect completed, before any TLS handshake
    Writing = 3,     // the first write of a request completed
    Reading = 4,     // the first read of a response completed
};

}  // namespace utils::network
