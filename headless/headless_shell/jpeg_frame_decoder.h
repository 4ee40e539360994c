// headless_shell::JpegFrameDecoder: screencast frames (JPEG) to the pixels the
// library hands on: BGRA, rows of width x 4 bytes, top row first, always the
// window's size. A picture of another size (chromium may send one while the
// window is being sized) is cropped, or padded with opaque white.
#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace headless_shell {

class JpegFrameDecoder {
public:
    JpegFrameDecoder();
    JpegFrameDecoder(const JpegFrameDecoder&) = delete;
    JpegFrameDecoder& operator=(const JpegFrameDecoder&) = delete;
    ~JpegFrameDecoder();

    // Decodes `jpeg` into `out`, which holds width x height x 4 bytes. The
    // error is libjpeg-turbo's text.
    std::expected<void, std::string> decode(std::span<const std::uint8_t> jpeg, std::uint32_t width,
                                            std::uint32_t height, std::uint8_t* out);

private:
    tjhandle handle_ = nullptr;
    std::vector<std::uint8_t> scratch_;  // a picture of another size
};

}  // namespace headless_shell
