// zelto::pimpl::NoExceptDelegate and NoExceptViewContainer: the only way the
// engine calls host code. Each call runs under a catch-all: an exception
// coming out of the host is logged and ends the process, so it never unwinds
// through the engine's coroutines.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/api/engine/delegate.h"
#include "engine/api/engine/view_container.h"

namespace zelto::pimpl {

// Wraps the container a host handed out. release() gives it back to the host
// and frees the wrapper: the wrapper must not be used afterwards.
class NoExceptViewContainer final : public zelto::ViewContainer {
public:
    explicit NoExceptViewContainer(zelto::ViewContainer* host) : host_(host) {}

    ImageConfig imageConfig() noexcept override;
    void pushFrame(const std::vector<std::uint8_t>& frame) noexcept override;
    void release() noexcept override;

private:
    zelto::ViewContainer* host_;
};

class NoExceptDelegate {
public:
    explicit NoExceptDelegate(zelto::Delegate* host) : host_(host) {}

    zelto::Delegate* host() const { return host_; }

    void onEvent(zelto::EventType code) const noexcept;
    // Null when the host answers null; otherwise a new wrapper around the
    // host's container (released through its release()).
    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) const noexcept;
    zelto::ViewContainer* createStreamViewContainer(unsigned width, unsigned height) const noexcept;

private:
    zelto::Delegate* host_;
};

}  // namespace zelto::pimpl
