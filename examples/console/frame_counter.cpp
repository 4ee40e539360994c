/*
 * Counts frames by comparing their byte size with the configured one, and keeps the counts until
 * the first release prints them.
 */
#include "examples/console/frame_counter.h"

#include <utility>

namespace console {

FrameCounter::FrameCounter(std::string kind, unsigned width, unsigned height, std::ostream& out)
    : kind_(std::move(kind)), out_(out) {
    // One zero is enough to replace both sides: 640x0 becomes 1280x720, not 640x720.
    const bool host_chooses = width == 0 || height == 0;
    config_.pixelFormat = 0;  // RGB24
    config_.width = host_chooses ? kDefaultWidth : width;
    config_.height = host_chooses ? kDefaultHeight : height;
}

zelto::ViewContainer::ImageConfig FrameCounter::imageConfig() {
    return config_;
}

std::size_t FrameCounter::frame_bytes() const {
    // The width is widened first so that the product is computed in std::size_t; 1280x720 gives
    // 2764800 bytes.
    return std::size_t{config_.width} * config_.height * 3;
}

void FrameCounter::pushFrame(const std::vector<std::uint8_t>& frame) {
    if (released_) {
        return;
    }
    if (frame.size() == frame_bytes()) {
        ++frames_;
    } else {
        ++misfits_;
    }
}

void FrameCounter::release() {
    if (released_) {
        return;
    }
    released_ = true;
    out_ << kind_ << " view " << config_.width << 'x' << config_.height << ": " << frames_
         << (frames_ == 1 ? " frame" : " frames");
    if (misfits_ > 0) {
        out_ << ", " << misfits_ << " of another size";
    }
    out_ << std::endl;
}

}  // namespace console
