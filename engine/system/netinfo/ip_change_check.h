// The check that a test's configuration steps run on the "IP" of their reply:
// has the public address moved away from the one the last netInfo reply gave
// for that address family? A test measured from another address than the
// engine knows would be filed under the wrong provider.
#pragma once

#include <functional>
#include <string_view>

#include "engine/api/network/network_data.h"

namespace network {

// True when `ip` is no address ("failed to parse IP {}", error, "step") or
// differs from the `address` of its family's record in `network` (a missing
// record or an empty address counts as different): then logs "IP changed,
// current: {}, ws: {}" (info, "step") with the known address or "none" and
// the reply's, and calls `on_change` when given. Both addresses are compared
// in their normalised spelling. False when they are equal.
bool check_ip_change(const zelto::pimpl::Network& network, std::string_view ip,
                     const std::function<void()>& on_change = {});

}  // namespace network
