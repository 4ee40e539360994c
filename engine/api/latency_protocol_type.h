// zelto::LatencyProtocolType: how the speed test samples latency. The numbers
// are a stored contract (record JSON, the C interface) and start at 4100.
#pragma once

#include <cstdint>

namespace zelto {

enum class LatencyProtocolType : std::int32_t {
    None = 4100,   // no method; refused by the configuration check when set
    TcpOc = 4101,  // a new connection per sample, closed after the reply (default)
    TcpEc = 4102,  // the second method the web service can name; measured as TcpOc
};

}  // namespace zelto
