// web_service::get_streams::Response and web_service::get_streams_mpd::Response:
// the stream addresses of one video per resolution, 144p to 4320p. getStreams
// may give a resolution as a stream entry or as a plain text ("AStream" keys);
// getStreamsMpd gives stream entries only ("Stream" keys).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// One entry of a stream reply. Members declared as std::optional can be told apart from an empty
// value, while the plain ones start as empty text or 0, so a 0 in width, height or fps may simply
// mean that nothing was stored.
struct Stream : ReplyRecord {
    std::string codecId;
    std::string codecName;
    std::optional<std::string> codec;
    std::optional<std::string> codecFeatures;
    std::uint8_t fps = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string url;
    std::optional<std::string> manifest;
};

// The std::type_identity argument is an empty tag: it picks the overload by record type without a
// Stream object, and argument-dependent lookup finds the function because the tag's template
// argument lives in this namespace.
constexpr auto reply_fields(std::type_identity<Stream>) {
    using R = Stream;
    // The pairs have different types because the member types differ, hence a tuple and not an
    // array.
    return std::tuple{
        field("CodecId", &R::codecId),   field("CodecName", &R::codecName),
        field("Codec", &R::codec),       field("CodecFeatures", &R::codecFeatures),
        field("Fps", &R::fps),           field("Width", &R::width),
        field("Height", &R::height),     field("URL", &R::url),
        field("Manifest", &R::manifest),
    };
}

// A JSON object is a stream entry, a JSON string stays text.
using StreamOrText = std::variant<Stream, std::string>;

namespace get_streams {

// Each resolution has three states: empty, a Stream, or a text. Test the optional first and then
// the variant's alternative; an engaged aStream720p may hold either one.
struct Response : ReplyRecord {
    std::optional<std::uint32_t> duration;
    std::optional<std::string> dashManifestUrl;
    std::optional<StreamOrText> aStream144p;
    std::optional<StreamOrText> aStream240p;
    std::optional<StreamOrText> aStream360p;
    std::optional<StreamOrText> aStream480p;
    std::optional<StreamOrText> aStream720p;
    std::optional<StreamOrText> aStream1080p;
    std::optional<StreamOrText> aStream1440p;
    std::optional<StreamOrText> aStream2160p;
    std::optional<StreamOrText> aStream4320p;
};

// Has the same name as the overload for Stream but sits in the nested namespace next to its own
// Response, so the two Response types of this header do not collide.
constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Duration", &R::duration),         field("DashManifestURL", &R::dashManifestUrl),
        field("AStream144p", &R::aStream144p),   field("AStream240p", &R::aStream240p),
        field("AStream360p", &R::aStream360p),   field("AStream480p", &R::aStream480p),
        field("AStream720p", &R::aStream720p),   field("AStream1080p", &R::aStream1080p),
        field("AStream1440p", &R::aStream1440p), field("AStream2160p", &R::aStream2160p),
        field("AStream4320p", &R::aStream4320p),
    };
}

}  // namespace get_streams

namespace get_streams_mpd {

// No variant here: an engaged member is a Stream and can be used without asking for the
// alternative.
struct Response : ReplyRecord {
    std::optional<Stream> stream144p;
    std::optional<Stream> stream240p;
    std::optional<Stream> stream360p;
    std::optional<Stream> stream480p;
    std::optional<Stream> stream720p;
    std::optional<Stream> stream1080p;
    std::optional<Stream> stream1440p;
    std::optional<Stream> stream2160p;
    std::optional<Stream> stream4320p;
};

// A new resolution needs both a member above and a pair here; a member without a pair is unknown
// to code that walks this list.
constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Stream144p", &R::stream144p),   field("Stream240p", &R::stream240p),
        field("Stream360p", &R::stream360p),   field("Stream480p", &R::stream480p),
        field("Stream720p", &R::stream720p),   field("Stream1080p", &R::stream1080p),
        field("Stream1440p", &R::stream1440p), field("Stream2160p", &R::stream2160p),
        field("Stream4320p", &R::stream4320p),
    };
}

}  // namespace get_streams_mpd

}  // namespace web_service
