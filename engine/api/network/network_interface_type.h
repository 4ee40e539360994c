// zelto::NetworkInterfaceType: the kind of the interface through which the
// engine measures (Network::type). The numbers are a stored contract (record
// JSON, the C interface); a code read from JSON that is none of these is kept
// as it is.
#pragma once

#include <cstdint>

namespace zelto {

enum class NetworkInterfaceType : std::int32_t {
    None = 2000,      // no active interface; the default
    Wifi = 2001,      // wireless, with its association read
    Mobile = 2002,    // cellular; only ever read from JSON
    Ethernet = 2003,  // any other active interface, wireless ones without an association too
    Other = 2010,     // only ever read from JSON
};

}  // namespace zelto
