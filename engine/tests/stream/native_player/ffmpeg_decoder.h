// test_manager::stream::media::FfmpegDecoder: the media library's decoder of
// one video stream, with the converter that scales its pictures for the view.
#pragma once

#include "engine/tests/stream/media_library.h"
#include "engine/tests/stream/native_player/ffmpeg_handles.h"

namespace test_manager::stream::media {

class FfmpegDecoder final : public Decoder {
public:
    // Errors as Library::makeDecoder describes them.
    static std::expected<std::unique_ptr<Decoder>, std::string> open(const AVStream& stream);

    int send(const Packet* packet) override;
    int receive(std::int64_t& pts) override;
    bool scale(std::uint8_t* destination, int stride, int width, int height,
               AVPixelFormat format) override;

private:
    CodecContextPtr context_;
    FramePtr picture_;
    // Cached: rebuilt only when the picture's size or format changes (a
    // manifest switching representations).
    ScalerPtr scaler_;
};

}  // namespace test_manager::stream::media
