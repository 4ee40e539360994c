/*
 * Translates small integer codes by switch and by table, with a fallback for each unlisted value.
 * The numbers returned by wifiStandardFromPhy are positions in the name table of wifiStandardName,
 * so both must change together: PHY type 8 gives 1, which reads "802_11ac".
 */
#include "engine/system/detection/network_texts.h"

#include <array>
#include <string_view>

#include "engine/system/detection/detection_types.h"

namespace detection::network {

std::string duplexModeName(int duplex) {
    switch (duplex) {
        case 0:
            return "Unknown";
        case 1:
            return "Half";
        default:
            return "Full";
    }
}

std::string wifiStandardName(int standard) {
    static constexpr std::array<std::string_view, 7> names = {
        "802_11ax", "802_11ac", "802_11n", "802_11g", "802_11a", "802_11b", "unknown"};
    // The sign is tested before the cast to an unsigned index. Both -1 and 7 yield the last entry,
    // so "unknown" must stay at the end.
    if (standard < 0 || standard >= static_cast<int>(names.size())) {
        return std::string(names.back());
    }
    return std::string(names[static_cast<std::size_t>(standard)]);
}

int wifiStandardFromPhy(int phyType) {
    // The table keeps its historic pairing: frequency hopping reads as
    // 802.11a and plain OFDM as unknown.
    switch (phyType) {
        case 10:
            return 0;
        case 8:
            return 1;
        case 7:
            return 2;
        case 6:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        default:
            return types::wifi_standard_unknown;
    }
}

}  // namespace detection::network
