// The data of the page's player events and how it is read. A "sendEvent"
// message carries its data as JSON text; every listed key is required (a
// missing one fails with the JSON library's "key '<key>' not found"), other
// members are ignored, numbers are read leniently.
//
//   36300  SetConfigEvent   {"durationLimit"}
//   36401  StreamInfo       {"width","height","host","codec","codecId","mime","fps"}
//   36410  ProgressUpdate   {"globalProgress","currentPlayingProgress",
//                            "currentLoadingProgress","bytesTransferred","durationLimit"}
//   36420  TestStreamSample in its record JSON (absent keys keep the defaults)
//   36430  WaitEvent        {"wait"}
//   36510  TestStream       in its record JSON
//
// decodeEventData gives the value, or none after logging on
// "test_manager.web_stream" "missing 'data' in event" (no data) or "failed to
// deserialize event data {}" (data that does not read). The player then
// leaves its records as they were where a default would overwrite them.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/api/test/test_stream_data.h"

namespace test_manager::web_stream {

struct SetConfigEvent {
    std::int32_t durationLimit = 0;  // milliseconds
};

struct WaitEvent {
    std::int32_t wait = 0;  // milliseconds
};

struct StreamInfo {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::string host;
    std::string codec;
    std::string codecId;
    std::string mime;  // read, not used
    std::uint8_t fps = 0;
};

struct ProgressUpdate {
    double globalProgress = 0;
    double currentPlayingProgress = 0;
    double currentLoadingProgress = 0;
    std::uint64_t bytesTransferred = 0;
    std::int32_t durationLimit = 0;
};

// The readers of the data objects; they throw the JSON library's exceptions.
void readSetConfigEvent(const nlohmann::json& node, SetConfigEvent& event);
void readWaitEvent(const nlohmann::json& node, WaitEvent& event);
void readProgressEvent(const nlohmann::json& node, ProgressUpdate& update);
void readStreamInfo(const nlohmann::json& node, StreamInfo& info);

// One strict JSON document read by T's reader, or the error text. T is one
// of the four types above.
template <typename T>
std::expected<T, std::string> parseEventJson(std::string_view text);

// The decoded data of one event, or none (logged, see above). T is one of the
// four types above, zelto::pimpl::TestStreamSample or zelto::pimpl::TestStream.
template <typename T>
std::optional<T> decodeEventData(const std::optional<std::string>& data);

}  // namespace test_manager::web_stream
