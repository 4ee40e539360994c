// The derived values of a network record.
#include "engine/api/network/network_rules.h"

#include <fmt/format.h>

namespace zelto::pimpl {

std::int16_t wifi_signal_rssi(std::uint8_t signalLevel) {
    return static_cast<std::int16_t>(signalLevel / 2 - 110);
}

std::uint8_t default_ip_stack(const Network& network) {
    if (network.ipV4 && network.ipV4->available) {
        return 4;
    }
    if (network.ipV6 && network.ipV6->available) {
        return 6;
    }
    return 0;
}

std::uint64_t link_speed_mbps(std::uint64_t bitsPerSecond) {
    // Quotient and remainder instead of adding half a unit, which could wrap
    // near the top of the range.
    constexpr std::uint64_t kMega = 1'000'000;
    const std::uint64_t whole = bitsPerSecond / kMega;
    return bitsPerSecond % kMega >= kMega / 2 ? whole + 1 : whole;
}

std::string mac_address_text(const std::array<std::uint8_t, 6>& bytes) {
    return fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", bytes[0], bytes[1], bytes[2],
                       bytes[3], bytes[4], bytes[5]);
}

}  // namespace zelto::pimpl
