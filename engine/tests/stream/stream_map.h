// The stream lists of the web service (getStreams, getStreamsMpd, and the
// page scripts' answer, which carries a getStreams reply) as the run's
// StreamMap. A list is taken whole or not at all: the first entry that cannot
// be used rejects it (logged on "streaming").
#pragma once

#include <cstdint>
#include <optional>

#include "engine/tests/stream/stream_info.h"
#include "engine/web_service/replies/streams_reply.h"

namespace test_manager::stream {

// The nine "AStream" keys, 144p to 4320p. Empty when an entry is a text
// ("stream config has invalid type, should be struct") or its URL does not
// parse. "Duration" and "DashManifestURL" are not streams.
std::optional<StreamMap> toStreamMap(const web_service::get_streams::Response& reply);

// The nine "Stream" keys; empty when a URL does not parse.
std::optional<StreamMap> toStreamMap(const web_service::get_streams_mpd::Response& reply);

// Puts `entry` into `map` at `resolution` (replacing what was there); false,
// with "invalid url {}" logged and `map` unchanged, when its URL does not
// parse.
bool addStreamInfo(const web_service::Stream& entry, StreamMap& map, std::uint16_t resolution);

}  // namespace test_manager::stream
