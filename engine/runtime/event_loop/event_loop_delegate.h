// zelto::EventLoopDelegate: the back end on which timers, socket watchers and
// posted tasks run. The engine's own libuv loop (DefaultEventLoop), the
// socket-less delegate and host-written delegates implement it.
//
// Contract for every implementation:
// - createTimer (loop thread): arm a timer that expires interval() ms from now
//   and, unless isSingleShot(), again every interval until cancelled; call the
//   timer's timeout() on the loop thread at each expiry. The handle may be
//   cancelled from inside timeout(); no expiry follows cancel().
// - createSocketWatcher (loop thread): watch nativeHandle() for the bits of
//   events(); call onEvents() on the loop thread with the ready bits, and with 4
//   when the watch itself fails. No call follows cancel().
// - postTask (any thread, also while the caller holds locks): schedule exactly
//   one call of the task's run() on the loop thread, first posted first run,
//   never inside postTask itself. The handle's cancel() may come from any
//   thread, from inside run(), or after the run is over (then it does nothing).
// An empty returned pointer means nothing was scheduled.
#pragma once

#include <memory>

#include "engine/api/export.h"
#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {

class QueuedTask;
class SocketWatcher;
class Timer;

class ZELTO_EXPORT EventLoopDelegate {
public:
    EventLoopDelegate() = default;
    EventLoopDelegate(const EventLoopDelegate&) = default;
    EventLoopDelegate& operator=(const EventLoopDelegate&) = default;
    virtual ~EventLoopDelegate();

    virtual std::unique_ptr<TaskHandle> createSocketWatcher(SocketWatcher* watcher) = 0;
    virtual std::unique_ptr<TaskHandle> createTimer(Timer* timer) = 0;
    virtual std::unique_ptr<TaskHandle> postTask(QueuedTask* task) = 0;
};

}  // namespace zelto
