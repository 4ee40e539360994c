// browser::FrameScaler: converts the headless browser's frames (BGRA, the
// view's width and height, rows of width x 4 bytes) into the pixel format of
// a host view, with libswscale through the native player's media library
// (opened by the first converter, native_player_library.h). The browser
// renders at the view's size, so only the pixel layout changes; the frame
// handed to the host is packed, width x height x bytes per pixel bytes.
//
//   view pixel format   0 RGB24  1 RGBA  2 BGR24  3 BGRA  4 ARGB  5 ABGR
//   bytes per pixel     3        4       3        4       4       4
//
// A view of another pixel format or of an empty size gets no converter
// (valid() is false), as does a size libswscale refuses; so does every view
// when the media library cannot be opened (logged with the library's file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/api/engine/view_container.h"
#include "engine/tests/stream/media_library.h"

namespace browser {

// The FFmpeg format of a view pixel format; none outside 0 to 5.
std::optional<AVPixelFormat> destinationFormat(std::uint32_t pixelFormat);

class FrameScaler {
public:
    explicit FrameScaler(const zelto::ViewContainer::ImageConfig& config);
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;
    ~FrameScaler();

    // True when a converter was made.
    bool valid() const { return converter_ != nullptr; }

    const zelto::ViewContainer::ImageConfig& config() const { return config_; }
    // Row lengths in bytes: the view's and the browser frame's.
    int destinationStride() const { return destination_stride_; }
    int sourceStride() const { return source_stride_; }
    // Bytes of one converted frame; 0 without a converter.
    std::size_t bufferSize() const { return buffer_size_; }

    // Converts one frame of config()'s size into `destination`, which holds
    // bufferSize() bytes. Does nothing without a converter.
    void convert(const void* source, std::uint8_t* destination) const;

private:
    zelto::ViewContainer::ImageConfig config_;
    std::unique_ptr<test_manager::stream::media::FrameConverter> converter_;
    int destination_stride_ = 0;
    int source_stride_ = 0;
    std::size_t buffer_size_ = 0;
};

}  // namespace browser
