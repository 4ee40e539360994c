// test_manager::stream::media::SwsFrameConverter: the media library's
// converter of packed pictures of one size between pixel formats.
#pragma once

#include <memory>

#include "engine/tests/stream/media_library.h"
#include "engine/tests/stream/native_player/ffmpeg_handles.h"

namespace test_manager::stream::media {

class SwsFrameConverter final : public FrameConverter {
public:
    // As Library::makeFrameConverter.
    static std::unique_ptr<FrameConverter> make(int width, int height, AVPixelFormat from,
                                                AVPixelFormat to);

    void convert(const std::uint8_t* source, int sourceStride, std::uint8_t* destination,
                 int destinationStride) const override;

private:
    SwsFrameConverter(ScalerPtr scaler, int height) : scaler_(std::move(scaler)), height_(height) {}

    ScalerPtr scaler_;
    int height_;
};

}  // namespace test_manager::stream::media
