/*
 * Turns the replies of the web service into a StreamMap keyed by resolution. Both toStreamMap()
 * overloads line up pointers to the reply's fields and hand them to one template, which picks the
 * add_list_entry() overload by the entry type. Each entry present ends in addStreamInfo(), which
 * parses the URL and stores the stream, and a refusal there travels back as an empty result.
 */
#include "engine/tests/stream/stream_map.h"

#include <array>
#include <utility>
#include <variant>

#include "engine/network/url/url.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::stream {

namespace {

using web_service::Stream;
using web_service::StreamOrText;

// Position i gives the resolution of entries[i] in both toStreamMap() overloads, so the three
// arrays must keep the same order and length: index 5 pairs 1080 with the 1080p field.
constexpr std::array<std::uint16_t, 9> kStreamListResolutions = {144,  240,  360,  480, 720,
                                                                 1080, 1440, 2160, 4320};

// An absent entry counts as accepted and leaves its resolution out of the map, so a reply with no
// entries at all gives an empty map, not a refusal.
bool add_list_entry(const std::optional<Stream>& entry, StreamMap& map, std::uint16_t resolution) {
    return !entry || addStreamInfo(*entry, map, resolution);
}

bool add_list_entry(const std::optional<StreamOrText>& entry, StreamMap& map,
                    std::uint16_t resolution) {
    if (!entry) {
        return true;
    }
    const Stream* stream = std::get_if<Stream>(&*entry);
    if (stream == nullptr) {
        logging::loggers::streaming()->error("stream config has invalid type, should be struct");
        return false;
    }
    return addStreamInfo(*stream, map, resolution);
}

// The entries in ascending resolution; empty at the first one refused.
template <typename Entries>
std::optional<StreamMap> convert_stream_list(const Entries& entries) {
    StreamMap map;
    for (std::size_t i = 0; i < kStreamListResolutions.size(); ++i) {
        if (!add_list_entry(*entries[i], map, kStreamListResolutions[i])) {
            // The map filled so far is discarded, so a caller gets no partial list.
            return std::nullopt;
        }
    }
    return map;
}

}  // namespace

std::optional<StreamMap> toStreamMap(const web_service::get_streams::Response& reply) {
    const std::array<const std::optional<StreamOrText>*, 9> entries = {
        &reply.aStream144p,  &reply.aStream240p,  &reply.aStream360p,
        &reply.aStream480p,  &reply.aStream720p,  &reply.aStream1080p,
        &reply.aStream1440p, &reply.aStream2160p, &reply.aStream4320p};
    return convert_stream_list(entries);
}

std::optional<StreamMap> toStreamMap(const web_service::get_streams_mpd::Response& reply) {
    const std::array<const std::optional<Stream>*, 9> entries = {
        &reply.stream144p,  &reply.stream240p,  &reply.stream360p,
        &reply.stream480p,  &reply.stream720p,  &reply.stream1080p,
        &reply.stream1440p, &reply.stream2160p, &reply.stream4320p};
    return convert_stream_list(entries);
}

bool addStreamInfo(const web_service::Stream& entry, StreamMap& map, std::uint16_t resolution) {
    auto url = network::Url::parse(entry.url);
    if (!url) {
        logging::loggers::streaming()->error("invalid url {}", entry.url);
        return false;
    }
    map[resolution] = StreamInfo{
        .codecId = entry.codecId,
        .codecName = entry.codecName,
        .codec = entry.codec,
        .codecFeatures = entry.codecFeatures,
        .fps = entry.fps,
        .width = entry.width,
        .height = entry.height,
        .url = std::move(*url),
        .manifest = entry.manifest,
    };
    return true;
}

}  // namespace test_manager::stream
