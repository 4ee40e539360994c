// zelto::ProtocolType: the transfer protocol of the speed test, also the
// scheme of a measurement server's address. The numbers are a stored contract
// (record JSON, the C interface). Each enumeration of the test records has a
// range of its own (protocols from 4000, latency methods from 4100, stream
// providers from 4500, statuses from 1000), so a value tells its family.
#pragma once

#include <cstdint>

namespace zelto {

enum class ProtocolType : std::int32_t {
    None = 4000,   // no protocol; refused by the configuration check when set
    Ws = 4001,     // WebSocket
    Wss = 4002,    // WebSocket over TLS
    Http = 4003,   // HTTP, the default of a speed configuration
    Https = 4004,  // HTTPS
};

}  // namespace zelto
