/*
 * Stateless conversions from raw rate, signal and element bytes to plain values; none calls
 * another, and missing or cut-short input gives 0 or an empty string instead of an error.
 */
#include "engine/system/probes/wifi_rate.h"

#include <algorithm>

namespace system_probes {

std::uint8_t qualityFromDbm(int dbm) {
    // -67 dBm gives 2 * 33 = 66. The clamp works on the int before the cast, so -120 dBm (-40)
    // becomes 0 and does not wrap round.
    return static_cast<std::uint8_t>(std::clamp(2 * (dbm + 100), 0, 100));
}

int phyTypeFromRate(const RateFacts& rate, std::uint32_t frequencyMHz) {
    switch (rate.kind) {
        case RateKind::Eht:
            return 11;
        case RateKind::He:
            return 10;
        case RateKind::Vht:
            return 8;
        case RateKind::Ht:
            return 7;
        case RateKind::Legacy:
            break;
    }
    if (rate.bitrate100k == 0) {
        return 0;
    }
    if (frequencyMHz >= 4900) {
        return 4;
    }
    if (rate.bitrate100k <= 20) {
        return 2;
    }
    if (rate.bitrate100k <= 110) {
        return 5;
    }
    return 6;
}

std::uint64_t rateBitsPerSecond(const RateFacts& rate) {
    return static_cast<std::uint64_t>(rate.bitrate100k) * 100'000;
}

std::string ssidFromInformationElements(std::span<const std::uint8_t> elements) {
    constexpr std::uint8_t ssid_element = 0;
    std::size_t offset = 0;
    while (offset + 2 <= elements.size()) {
        const std::uint8_t id = elements[offset];
        const std::size_t length = elements[offset + 1];
        const std::size_t data = offset + 2;
        // An element that claims more bytes than remain ends the walk, so the string below never
        // reads past the span.
        if (data + length > elements.size()) {
            return {};
        }
        if (id == ssid_element) {
            return std::string(reinterpret_cast<const char*>(elements.data() + data), length);
        }
        offset = data + length;
    }
    return {};
}

}  // namespace system_probes
