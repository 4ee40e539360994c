// console::FrameCounter: the view container the console host hands the engine
// when a browsing or streaming test asks for one. A terminal shows no
// pictures, so it takes the frames, counts them and says how many it got when
// the engine gives it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/api/engine/view_container.h"

namespace console {

class FrameCounter final : public zelto::ViewContainer {
public:
    // What the host answers when the engine leaves the size to it.
    static constexpr std::uint32_t kDefaultWidth = 1280;
    static constexpr std::uint32_t kDefaultHeight = 720;

    // Packed RGB24 of `width` x `height`; a width or height of 0 takes
    // 1280x720. `kind` names the view in the line written to `out` on release
    // ("browse", "stream").
    FrameCounter(std::string kind, unsigned width, unsigned height, std::ostream& out);

    ImageConfig imageConfig() override;
    // Counts the frame when it has the configured size, else counts it apart;
    // frames after release are not counted.
    void pushFrame(const std::vector<std::uint8_t>& frame) override;
    // The first call writes the counts; later calls do nothing.
    void release() override;

    std::size_t frames() const { return frames_; }
    std::size_t misfits() const { return misfits_; }
    bool released() const { return released_; }
    // Bytes of one frame of the configured size.
    std::size_t frame_bytes() const;

private:
    std::string kind_;
    ImageConfig config_;
    std::ostream& out_;
    std::size_t frames_ = 0;
    std::size_t misfits_ = 0;
    bool released_ = false;
};

}  // namespace console
