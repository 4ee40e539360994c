#include "engine/tests/stream/native_player/frame_converter.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace test_manager::stream::media {

std::unique_ptr<FrameConverter> SwsFrameConverter::make(int width, int height, AVPixelFormat from,
                                                        AVPixelFormat to) {
    // FFmpeg's bound on picture sizes (a picture past it could not even be
    // counted in an int).
    if (av_image_check_size(width, height, 0, nullptr) < 0) {
        return nullptr;
    }
    // The sizes stay: only the pixel layout changes, for which the fastest
    // filter is exact.
    ScalerPtr scaler(sws_getContext(width, height, from, width, height, to, SWS_FAST_BILINEAR,
                                    nullptr, nullptr, nullptr));
    if (!scaler) {
        return nullptr;
    }
    return std::unique_ptr<FrameConverter>(new SwsFrameConverter(std::move(scaler), height));
}

void SwsFrameConverter::convert(const std::uint8_t* source, int sourceStride,
                                std::uint8_t* destination, int destinationStride) const {
    const std::uint8_t* const sourcePlanes[] = {source};
    const int sourceStrides[] = {sourceStride};
    std::uint8_t* const destinationPlanes[] = {destination};
    const int destinationStrides[] = {destinationStride};
    sws_scale(scaler_.get(), sourcePlanes, sourceStrides, 0, height_, destinationPlanes,
              destinationStrides);
}

}  // namespace test_manager::stream::media
