// zelto::Timer: a one-shot or periodic timer served by the calling thread's
// current event loop. Start, stop and timeout belong to that loop's thread and
// take no locks. Destroying a timer stops it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/api/export.h"

namespace zelto {

namespace pimpl {
struct Timer;
}

class ZELTO_EXPORT Timer {
public:
    Timer(std::chrono::milliseconds interval, bool singleShot);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    virtual ~Timer();

    std::chrono::milliseconds interval() const;
    bool isSingleShot() const;
    // True from a successful start until stop (a single-shot timer stops itself
    // just before its timeoutImpl runs).
    bool isRunning() const;

    // (Re)starts the timer on the current loop; a given interval replaces the
    // stored one even when there is no loop, in which case the timer stays stopped.
    void start(std::optional<std::chrono::milliseconds> interval = std::nullopt);
    void stop();

    // Delegate's entry on expiry: a single-shot timer stops first, then
    // timeoutImpl runs (and may start the timer again).
    void timeout();

    // A single-shot timer that calls fn, already started on the current loop
    // (never fires on a thread without one). Destroying it stops it.
    static std::shared_ptr<Timer> singleShot(std::chrono::milliseconds interval,
                                             std::function<void()> fn);

protected:
    virtual void timeoutImpl();

private:
    std::unique_ptr<pimpl::Timer> d_;
};

}  // namespace zelto
