/*
 * Decodes one JPEG at a time into a caller's buffer of fixed dimensions. The header is read first:
 * a picture of exactly the requested size is decompressed straight into the buffer, while another
 * size goes through scratch_ and is copied row by row from the top left corner. The decompressor
 * handle and scratch_ are reused between calls, so calls on one object must not overlap.
 */
#include "jpeg_frame_decoder.h"

#include <algorithm>
#include <cstring>

namespace headless_shell {
namespace {

// All four bytes are 0xff, which makes the alpha opaque as well.
void fill_white(std::uint8_t* row, std::size_t pixels) {
    std::memset(row, 0xff, pixels * 4);
}

}  // namespace

// A failed initialisation leaves a null handle, which decode() reports as an error.
JpegFrameDecoder::JpegFrameDecoder() : handle_(tjInitDecompress()) {}

JpegFrameDecoder::~JpegFrameDecoder() {
    if (handle_ != nullptr) {
        tjDestroy(handle_);
    }
}

std::expected<void, std::string> JpegFrameDecoder::decode(std::span<const std::uint8_t> jpeg,
                                                          std::uint32_t width, std::uint32_t height,
                                                          std::uint8_t* out) {
    if (handle_ == nullptr) {
        return std::unexpected(std::string("no JPEG decompressor"));
    }
    int jpeg_width = 0;
    int jpeg_height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle_, jpeg.data(), jpeg.size(), &jpeg_width, &jpeg_height,
                            &subsampling, &colorspace) != 0) {
        return std::unexpected(std::string(tjGetErrorStr2(handle_)));
    }
    const auto w = static_cast<std::uint32_t>(jpeg_width);
    const auto h = static_cast<std::uint32_t>(jpeg_height);
    if (w == width && h == height) {
        if (tjDecompress2(handle_, jpeg.data(), jpeg.size(), out, jpeg_width,
                          static_cast<int>(width * 4), jpeg_height, TJPF_BGRA, 0) != 0) {
            return std::unexpected(std::string(tjGetErrorStr2(handle_)));
        }
        return {};
    }
    // Widened before multiplying so that large dimensions do not overflow 32 bits. `out` stays
    // untouched until this decompression has succeeded.
    scratch_.resize(static_cast<std::size_t>(w) * h * 4);
    if (tjDecompress2(handle_, jpeg.data(), jpeg.size(), scratch_.data(), jpeg_width,
                      static_cast<int>(w * 4), jpeg_height, TJPF_BGRA, 0) != 0) {
        return std::unexpected(std::string(tjGetErrorStr2(handle_)));
    }
    // For an 800 x 600 window and a 780 x 620 picture, 780 x 600 is copied: each row gets 3120
    // picture bytes and 20 white pixels, and the bottom 20 picture rows are dropped.
    const std::uint32_t copy_width = std::min(w, width);
    const std::uint32_t copy_height = std::min(h, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = out + static_cast<std::size_t>(y) * width * 4;
        if (y >= copy_height) {
            fill_white(row, width);
            continue;
        }
        // The source steps by the picture's width and the destination by the window's; mixing them
        // would skew the image.
        std::memcpy(row, scratch_.data() + static_cast<std::size_t>(y) * w * 4,
                    static_cast<std::size_t>(copy_width) * 4);
        if (copy_width < width) {
            fill_white(row + static_cast<std::size_t>(copy_width) * 4, width - copy_width);
        }
    }
    return {};
}

}  // namespace headless_shell
