// A host of the socket-less delegate, as a host program would write one: its
// timers and posted tasks run on a DefaultEventLoop of its own, and socket
// watching is left to the socket-less delegate.
#pragma once

#include <atomic>

#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/socket_less_event_loop_delegate.h"

namespace event_loop_test {

class HostDelegate : public zelto::SocketLessEventLoopDelegate {
public:
    explicit HostDelegate(zelto::DefaultEventLoop& loop) : loop_(loop) {}

    std::unique_ptr<zelto::TaskHandle> createTimer(zelto::Timer* timer) override {
        return loop_.delegate().createTimer(timer);
    }
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override {
        ++posts;  // also called from the socket thread
        return loop_.delegate().postTask(task);
    }

    std::atomic<int> posts = 0;

private:
    zelto::DefaultEventLoop& loop_;
};

}  // namespace event_loop_test
