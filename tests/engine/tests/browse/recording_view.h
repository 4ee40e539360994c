// zelto_test::RecordingView: a host view that keeps what the engine hands
// it: how many frames, their sizes and first bytes, the thread of every
// call, and whether anything arrived after release(). Frames and release
// come on the engine's loop thread; the test reads the record there too.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/api/engine/view_container.h"

namespace zelto_test {

class RecordingView final : public zelto::ViewContainer {
public:
    explicit RecordingView(ImageConfig config) : config_(config), loop_thread_(::gettid()) {}

    ImageConfig imageConfig() override { return config_; }

    void pushFrame(const std::vector<std::uint8_t>& frame) override {
        if (releases > 0) {
            ++frames_after_release;
        }
        off_loop_thread = off_loop_thread || ::gettid() != loop_thread_;
        sizes.push_back(frame.size());
        heads.emplace_back(frame.begin(), frame.begin() + std::min<std::size_t>(frame.size(), 4));
    }

    void release() override {
        off_loop_thread = off_loop_thread || ::gettid() != loop_thread_;
        ++releases;
    }

    std::size_t frames() const { return sizes.size(); }

    std::vector<std::size_t> sizes;                // bytes of every frame, in order
    std::vector<std::vector<std::uint8_t>> heads;  // the first bytes of every frame
    int releases = 0;
    int frames_after_release = 0;
    bool off_loop_thread = false;

private:
    ImageConfig config_;
    pid_t loop_thread_;
};

}  // namespace zelto_test
