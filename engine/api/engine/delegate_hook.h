// zelto::pimpl::Delegate: the engine's side of a host delegate: a hook that
// the engine installs while the delegate is its own and that the delegate's
// destructor calls, so the engine forgets a delegate that no longer exists.
#pragma once

#include <functional>
#include <utility>

namespace zelto::pimpl {

struct Delegate {
    Delegate() = default;
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;
    ~Delegate() {
        if (onDestroy) {
            std::exchange(onDestroy, nullptr)();
        }
    }

    std::function<void()> onDestroy;
};

}  // namespace zelto::pimpl
