// Frame conversion from the browser's BGRA into the view's format.
#include "engine/tests/browse/browser/frame_scaler.h"

#include <limits>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace browser {

std::optional<AVPixelFormat> destinationFormat(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
        case 0:
            return AV_PIX_FMT_RGB24;
        case 1:
            return AV_PIX_FMT_RGBA;
        case 2:
            return AV_PIX_FMT_BGR24;
        case 3:
            return AV_PIX_FMT_BGRA;
        case 4:
            return AV_PIX_FMT_ARGB;
        case 5:
            return AV_PIX_FMT_ABGR;
        default:
            return std::nullopt;
    }
}

FrameScaler::FrameScaler(const zelto::ViewContainer::ImageConfig& config) : config_(config) {
    const std::optional<AVPixelFormat> format = destinationFormat(config.pixelFormat);
    constexpr std::uint32_t kMaxSide = std::numeric_limits<int>::max() / 4;
    if (!format || config.width == 0 || config.height == 0 || config.width > kMaxSide ||
        config.height > kMaxSide) {
        return;
    }
    const int width = static_cast<int>(config.width);
    const int height = static_cast<int>(config.height);
    const int size = av_image_get_buffer_size(*format, width, height, 1);
    if (size <= 0) {
        return;
    }
    context_ = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, *format,
                              SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (context_ == nullptr) {
        return;
    }
    const int bytes_per_pixel = (config.pixelFormat == 0 || config.pixelFormat == 2) ? 3 : 4;
    destination_stride_ = width * bytes_per_pixel;
    source_stride_ = width * 4;
    buffer_size_ = static_cast<std::size_t>(size);
}

FrameScaler::~FrameScaler() {
    sws_freeContext(context_);
}

void FrameScaler::convert(const void* source, std::uint8_t* destination) const {
    if (context_ == nullptr) {
        return;
    }
    const std::uint8_t* const source_planes[] = {static_cast<const std::uint8_t*>(source)};
    const int source_strides[] = {source_stride_};
    std::uint8_t* const destination_planes[] = {destination};
    const int destination_strides[] = {destination_stride_};
    sws_scale(context_, source_planes, source_strides, 0, static_cast<int>(config_.height),
              destination_planes, destination_strides);
}

}  // namespace browser
