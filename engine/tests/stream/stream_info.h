// test_manager::stream::StreamInfo: one playable stream of a video at one
// resolution, as the web service's stream lists (getStreams, getStreamsMpd,
// or the page scripts' answer) describe it; StreamMap holds them by
// resolution (lines), ascending.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/network/url/url.h"

namespace test_manager::stream {

struct StreamInfo {
    std::string codecId;
    std::string codecName;
    std::optional<std::string> codec;
    std::optional<std::string> codecFeatures;
    std::uint8_t fps = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Absent for a resolution the lists did not name.
    std::optional<network::Url> url;
    std::optional<std::string> manifest;
};

using StreamMap = std::map<std::uint16_t, StreamInfo>;

}  // namespace test_manager::stream
