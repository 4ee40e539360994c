// test_manager::stream::StreamInput: the demultiplexing side of the native
// player: opens a stream URL, picks its video stream and reads its packets,
// through the media library (media_library.h), which it opens on its first
// open().
//
// Every media call made for the input can be interrupted: it answers "abort"
// once a stop is requested on the player's token (at any time), or on the
// opening's own token while open() runs. A read blocked on a stalled server
// therefore ends when the player stops.
//
// HTTPS checks the server's certificate against the file that
// ZELTO_EXTRA_CA_FILE names when it is set, else against the system store;
// this holds for the streams a manifest names too.
//
// open() runs on the open worker, read() on the player worker afterwards;
// nothing here is used by two threads at once.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "engine/tests/stream/media_library.h"

namespace test_manager::stream {

class StreamInput {
public:
    explicit StreamInput(std::stop_token playerStop);
    StreamInput(const StreamInput&) = delete;
    StreamInput& operator=(const StreamInput&) = delete;
    ~StreamInput();

    // Opens `url`, reads the stream information and selects the best video
    // stream. Errors: "Failed to load the native player: ..." (naming the
    // library's file), "Failed to open input stream: ...", "Failed to find
    // stream info: ...", "Failed to find best stream: ..." (FFmpeg's text).
    std::expected<void, std::string> open(const std::string& url, std::stop_token openStop);

    // The selected stream; null before a successful open().
    const media::VideoStream* videoStream() const { return stream_ ? &*stream_ : nullptr; }
    // The container's duration (microseconds), AV_NOPTS_VALUE when unknown.
    std::int64_t containerDuration() const;

    // A packet to read into; null when memory is exhausted or before open().
    std::unique_ptr<media::Packet> makePacket() const;
    // Empties `packet` and reads the next packet of any stream into it
    // (FFmpeg's av_read_frame result); `info` describes what was read.
    int read(media::Packet& packet, media::PacketInfo& info);
    // Bytes read so far over every byte stream of the input: the file, or a
    // manifest and the segments it names.
    std::uint64_t bytesRead() const;

    // After a successful open(): a decoder for the selected stream.
    std::expected<std::unique_ptr<media::Decoder>, std::string> makeDecoder() const;

private:
    std::stop_token playerStop_;
    const media::Library* library_ = nullptr;
    std::unique_ptr<media::Input> input_;
    std::optional<media::VideoStream> stream_;
};

}  // namespace test_manager::stream
