// zelto::CarrierStatus: the status of one radio carrier of a cellular
// connection (NetworkMobileCarrier::status). The engine itself only uses the
// default; any other code comes from JSON and is kept as it is.
#pragma once

#include <cstdint>

namespace zelto {

enum class CarrierStatus : std::int32_t {
    None = 7000,  // the default
};

}  // namespace zelto
