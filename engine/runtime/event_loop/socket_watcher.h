// zelto::SocketWatcher: readiness of one native socket, reported through
// onEvents() on the thread of the current event loop that serves the watch.
// Start and stop belong to that loop's thread. Destroying a watcher stops it.
#pragma once

#include <memory>

#include "engine/api/export.h"

namespace zelto {

namespace pimpl {
struct SocketWatcher;
}

class ZELTO_EXPORT SocketWatcher {
public:
    // Event bits, shared by every delegate (they equal libuv's poll bits).
    static constexpr int Readable = 1;
    static constexpr int Writable = 2;
    // Exceptional condition, disconnection, or a failure of the watch itself.
    static constexpr int Error = 4;

    explicit SocketWatcher(int nativeHandle);
    SocketWatcher(const SocketWatcher&) = delete;
    SocketWatcher& operator=(const SocketWatcher&) = delete;
    virtual ~SocketWatcher();

    int events() const;
    int nativeHandle() const;
    bool isWatching() const;

    // (Re)starts watching for the given bits on the current loop; on a thread
    // without a loop the watch stops and events() stays as it was. A watch of
    // the engine's own loop that is still watching on it changes its bits in
    // place; otherwise the loop's delegate makes a new one.
    void startWatching(int events);
    void stopWatching();
    // Whether the watch is one of the engine's own loop, made on the current
    // loop and still open: it changes its bits in place and costs the loop
    // nothing while it stays armed.
    bool changesInPlace() const;

    // Called on the loop thread with the ready bits; may stop or restart the watch.
    virtual void onEvents(int events) = 0;

private:
    std::unique_ptr<pimpl::SocketWatcher> d_;
};

}  // namespace zelto
