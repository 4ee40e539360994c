/*
 * Forwards the engine's calls to the host's delegate and view containers through guarded(), which
 * turns an escaping exception into a critical log line and std::terminate(). Containers that the
 * host creates pass through wrap(), so later calls on them are guarded as well. Each wrapper lives
 * on the heap, travels as a raw pointer and deletes itself in release().
 */
#include "engine/api/engine/no_except_delegate.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <memory>
#include <utility>

namespace zelto::pimpl {

namespace {

// Call it only from inside a catch handler: the bare throw rethrows the exception in flight so
// that its message can be read.
[[noreturn]] void host_threw(const char* call) noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        spdlog::critical("host code threw from {}: {}", call, error.what());
    } catch (...) {
        spdlog::critical("host code threw from {}: unknown exception", call);
    }
    std::terminate();
}

// decltype(auto) hands back whatever the host call returns, void included. The catch branch needs
// no value because host_threw() does not return.
template <typename Call>
decltype(auto) guarded(const char* name, Call&& call) noexcept {
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        host_threw(name);
    }
}

// Runs inside the guarded call, so a failed allocation of the wrapper also ends the process and is
// logged under the host call's name.
zelto::ViewContainer* wrap(zelto::ViewContainer* host) {
    if (host == nullptr) {
        return nullptr;
    }
    return std::make_unique<NoExceptViewContainer>(host).release();
}

}  // namespace

zelto::ViewContainer::ImageConfig NoExceptViewContainer::imageConfig() noexcept {
    return guarded("ViewContainer::imageConfig", [this] { return host_->imageConfig(); });
}

void NoExceptViewContainer::pushFrame(const std::vector<std::uint8_t>& frame) noexcept {
    guarded("ViewContainer::pushFrame", [&] { host_->pushFrame(frame); });
}

// The host's container is released first, while host_ can still be read; the wrapper is deleted
// when self goes out of scope. This requires a wrapper made with new, as wrap() does.
void NoExceptViewContainer::release() noexcept {
    guarded("ViewContainer::release", [this] { host_->release(); });
    // The wrapper was handed out as a raw pointer: release is its end.
    std::unique_ptr<NoExceptViewContainer> self(this);
}

void NoExceptDelegate::onEvent(zelto::EventType code) const noexcept {
    guarded("Delegate::onEvent", [&] { host_->onEvent(code); });
}

zelto::ViewContainer* NoExceptDelegate::createBrowseViewContainer(unsigned width,
                                                                  unsigned height) const noexcept {
    return guarded("Delegate::createBrowseViewContainer",
                   [&] { return wrap(host_->createBrowseViewContainer(width, height)); });
}

zelto::ViewContainer* NoExceptDelegate::createStreamViewContainer(unsigned width,
                                                                  unsigned height) const noexcept {
    return guarded("Delegate::createStreamViewContainer",
                   [&] { return wrap(host_->createStreamViewContainer(width, height)); });
}

}  // namespace zelto::pimpl
