// The derived values of a network record, for the engine code that fills one
// from an interface scan or a network-information reply: each value has one
// rule, kept here next to the record so that every writer applies the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/api/network/network_data.h"

namespace zelto::pimpl {

// Estimated signal strength in dBm from the link quality the system reports
// (0 to 100): signalLevel / 2 - 110, integer division.
std::int16_t wifi_signal_rssi(std::uint8_t signalLevel);

// The family used when a request names none: 4 when ipV4 is present and
// available, else 6 when ipV6 is, else 0.
std::uint8_t default_ip_stack(const Network& network);

// A link speed in bit/s as whole Mbit/s, rounded to nearest, halves up.
std::uint64_t link_speed_mbps(std::uint64_t bitsPerSecond);

// A physical address as six lower-case hexadecimal pairs joined by colons.
std::string mac_address_text(const std::array<std::uint8_t, 6>& bytes);

}  // namespace zelto::pimpl
