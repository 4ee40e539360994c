// test_manager::stream::media::FfmpegInput: the media library's input. Opens
// a stream URL with FFmpeg, picks its video stream and reads its packets.
//
// Every FFmpeg call made for the input can be interrupted: the interrupt
// callback answers "abort" once a stop is requested on the player's token (at
// any time), or on the opening's own token while open() runs. A read blocked
// on a stalled server therefore ends when the player stops.
//
// HTTPS checks the server's certificate (FFmpeg's "tls_verify") against the
// CA file given to open() when there is one, else against the system store;
// this holds for the streams a manifest names too, since every nested open
// goes through the input's own opener.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/tests/stream/media_library.h"
#include "engine/tests/stream/native_player/ffmpeg_handles.h"

namespace test_manager::stream::media {

class FfmpegPacket final : public Packet {
public:
    explicit FfmpegPacket(PacketPtr packet) : packet_(std::move(packet)) {}
    AVPacket* get() const { return packet_.get(); }

private:
    PacketPtr packet_;
};

class FfmpegInput final : public Input {
public:
    explicit FfmpegInput(std::stop_token playerStop);
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;
    ~FfmpegInput() override;

    std::expected<VideoStream, std::string> open(const std::string& url, const std::string& caFile,
                                                 std::stop_token openStop) override;
    int read(Packet& packet, PacketInfo& info) override;
    std::uint64_t bytesRead() const override;

    // The selected stream; null before a successful open().
    const AVStream* stream() const { return stream_; }

private:
    static int interrupted(void* opaque);
    static int openNested(AVFormatContext* context, AVIOContext** io, const char* url, int flags,
                          AVDictionary** options);
    static int closeNested(AVFormatContext* context, AVIOContext* io);

    std::stop_token playerStop_;
    std::atomic<const std::stop_token*> opening_{nullptr};
    std::string caFile_;
    std::vector<AVIOContext*> openStreams_;
    std::uint64_t closedBytes_ = 0;
    AVStream* stream_ = nullptr;
    // Last: closing it still reports to the members above.
    FormatContextPtr context_;
};

}  // namespace test_manager::stream::media
