// An event-loop delegate that hands everything to another one; a test
// overrides what it watches or changes (postTask, to count or delay posts).
#pragma once

#include <memory>

#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto_test {

class ForwardingDelegate : public zelto::EventLoopDelegate {
public:
    explicit ForwardingDelegate(zelto::EventLoopDelegate& inner) : inner_(inner) {}

    std::unique_ptr<zelto::TaskHandle> createSocketWatcher(zelto::SocketWatcher* watcher) override {
        return inner_.createSocketWatcher(watcher);
    }
    std::unique_ptr<zelto::TaskHandle> createTimer(zelto::Timer* timer) override {
        return inner_.createTimer(timer);
    }
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override {
        return inner_.postTask(task);
    }

protected:
    zelto::EventLoopDelegate& inner_;
};

}  // namespace zelto_test
