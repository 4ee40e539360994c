// Frame conversion from the browser's BGRA into the view's format.
#include "engine/tests/browse/browser/frame_scaler.h"

#include <limits>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/stream/native_player_library.h"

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
    // The limit is 2147483647 / 4 = 536870911, so a row of four-byte pixels is at most 2147483644
    // bytes and still fits the int strides computed below.
    constexpr std::uint32_t kMaxSide = std::numeric_limits<int>::max() / 4;
    // These checks come before the casts to int and before *format is read, both of which depend
    // on them. An early return leaves the strides and the buffer size at 0.
    if (!format || config.width == 0 || config.height == 0 || config.width > kMaxSide ||
        config.height > kMaxSide) {
        return;
    }
    const auto library = test_manager::stream::nativePlayerLibrary();
    if (!library) {
        logging::loggers::browser()->error("{}", library.error());
        return;
    }
    const int width = static_cast<int>(config.width);
    const int height = static_cast<int>(config.height);
    converter_ = (*library)->makeFrameConverter(width, height, AV_PIX_FMT_BGRA, *format);
    // The strides and the size are set only after this check, so bufferSize() is 0 whenever
    // valid() is false.
    if (!converter_) {
        return;
    }
    // RGB24 and BGR24 have no fourth byte: a 100-pixel-wide view gets rows of 300 bytes from
    // source rows of 400.
    const int bytes_per_pixel = (config.pixelFormat == 0 || config.pixelFormat == 2) ? 3 : 4;
    destination_stride_ = width * bytes_per_pixel;
    source_stride_ = width * 4;
    // Widened before multiplying, because stride times height can exceed an int even when each row
    // fits.
    buffer_size_ = static_cast<std::size_t>(destination_stride_) * config.height;
}

FrameScaler::~FrameScaler() = default;

void FrameScaler::convert(const void* source, std::uint8_t* destination) const {
    if (converter_) {
        converter_->convert(static_cast<const std::uint8_t*>(source), source_stride_, destination,
                            destination_stride_);
    }
}

}  // namespace browser
