// zelto::ViewContainer: a surface that the host creates when a browsing or
// streaming test asks its Delegate for one, and that the engine fills with
// frames. The host owns it; the engine gives it back with release() when the
// run that asked for it ends, after which the host may delete it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/api/export.h"

namespace zelto {

class ZELTO_EXPORT ViewContainer {
public:
    struct ImageConfig {
        // 0 RGB24, 1 RGBA, 2 BGR24, 3 BGRA, 4 ARGB, 5 ABGR.
        std::uint32_t pixelFormat = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    ViewContainer() = default;
    ViewContainer(const ViewContainer&) = default;
    ViewContainer& operator=(const ViewContainer&) = default;
    virtual ~ViewContainer();

    // The format and size the frames must have.
    virtual ImageConfig imageConfig() = 0;
    // One frame in imageConfig()'s format and size, rows packed without
    // padding; always on the engine's loop thread.
    virtual void pushFrame(const std::vector<std::uint8_t>& frame) = 0;
    // The engine no longer uses the container.
    virtual void release() = 0;
};

}  // namespace zelto
