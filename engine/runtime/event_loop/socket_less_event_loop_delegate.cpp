#include "engine/runtime/event_loop/socket_less_event_loop_delegate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/event_loop/socket_watcher.h"

namespace zelto {

namespace pimpl {

// The internal thread and its loop. The phase moves
//   Starting --internal thread published its loop--> Serving
//   Serving  --destructor stops the loop, or its run() returned--> Ending
//   Ending   --internal thread destroyed its loop--> Ended
// all under the mutex. The loop is used (posted to) only while Serving, with
// the mutex held throughout; the internal thread takes the mutex only once its
// run() has returned, which needs the destructor's stop, which needs the mutex:
// a host thread waiting on the internal loop under the mutex never deadlocks.
class SocketLessEventLoopDelegate {
public:
    enum class Phase { Starting, Serving, Ending, Ended };

    std::mutex mutex;
    std::condition_variable phaseChanged;
    Phase phase = Phase::Starting;
    zelto::DefaultEventLoop* loop = nullptr;  // valid while Serving
    std::thread thread;

    void threadBody() {
        {
            zelto::DefaultEventLoop internal;
            // Only this thread sees it: the relay watchers start on it.
            utils::event_loop::ScopedEventLoop current(internal.delegate());
            setPhase(Phase::Serving, &internal);
            internal.run();
            setPhase(Phase::Ending, nullptr);
        }
        setPhase(Phase::Ended, nullptr);
    }

    void setPhase(Phase next, zelto::DefaultEventLoop* published) {
        {
            std::lock_guard lock(mutex);
            if (next == Phase::Ending && phase != Phase::Serving) {
                return;  // the destructor got there first
            }
            phase = next;
            loop = published;
        }
        phaseChanged.notify_all();
    }
};

}  // namespace pimpl

namespace {

using Core = pimpl::SocketLessEventLoopDelegate;

// What createSocketWatcher hands to the host. A relay watcher on the internal
// loop watches the host watcher's socket; each report it gets is posted to the
// host's loop through the pool, where the host watcher's onEvents runs.
class RelayedWatchHandle final : public TaskHandle {
public:
    RelayedWatchHandle(std::shared_ptr<Core> core, EventLoopDelegate& host, SocketWatcher* watcher)
        : core_(std::move(core)), watcher_(watcher), reports_(&host) {}

    ~RelayedWatchHandle() override {
        cancel();
        // reports_ goes next: the reports still queued on the host's loop are withdrawn.
    }

    // Internal thread.
    void start() {
        relay_ = std::make_unique<Relay>(this, watcher_->nativeHandle());
        relay_->startWatching(watcher_->events());
    }

    // Host's loop thread.
    void cancel() override {
        if (watcher_ == nullptr) {
            return;
        }
        std::unique_lock lock(core_->mutex);
        if (core_->phase == Core::Phase::Serving) {
            QueuedTaskAutoComplete::post(core_->loop->delegate(), [this] { relay_.reset(); });
        } else {
            // The internal loop is going or gone; once it is destroyed, the relay's
            // poll is closed and its handle inert, so the relay can go here.
            core_->phaseChanged.wait(lock, [this] { return core_->phase == Core::Phase::Ended; });
            relay_.reset();
        }
        watcher_ = nullptr;
    }

private:
    class Relay final : public SocketWatcher {
    public:
        Relay(RelayedWatchHandle* owner, int socket) : SocketWatcher(socket), owner_(owner) {}

        // Internal thread. The poll is level-triggered: until the host's loop
        // has run the report and served the socket, it fires again at every
        // turn of the internal loop. One report waits at a time, carrying every
        // bit seen meanwhile; a report per turn grew the host's queue without
        // bound while its loop was busy.
        void onEvents(int events) override {
            RelayedWatchHandle* owner = owner_;
            if ((owner->waiting_.fetch_or(events | kQueued) & kQueued) != 0) {
                return;
            }
            owner->reports_.post([owner] {
                // Host's loop thread. onEvents may stop the watch and so destroy
                // the handle and this runner's pool: nothing is touched after it.
                const int bits = owner->waiting_.exchange(0) & ~kQueued;
                if (SocketWatcher* watcher = owner->watcher_) {
                    watcher->onEvents(bits);
                }
            });
        }

    private:
        RelayedWatchHandle* owner_;
    };

    // Above the readiness bits: a report is queued on the host's loop.
    static constexpr int kQueued = 1 << 30;

    std::shared_ptr<Core> core_;
    SocketWatcher* watcher_;        // host's watcher; null once cancelled
    std::atomic<int> waiting_ = 0;  // the queued report's bits and kQueued
    std::unique_ptr<Relay> relay_;  // made and destroyed on the internal thread
    utils::event_loop::QueuedTaskPool reports_;
};

}  // namespace

SocketLessEventLoopDelegate::SocketLessEventLoopDelegate() : d_(std::make_shared<Core>()) {
    d_->thread = std::thread([core = d_.get()] { core->threadBody(); });
    std::unique_lock lock(d_->mutex);
    d_->phaseChanged.wait(lock, [this] { return d_->phase != Core::Phase::Starting; });
}

SocketLessEventLoopDelegate::~SocketLessEventLoopDelegate() {
    {
        std::lock_guard lock(d_->mutex);
        if (d_->phase == Core::Phase::Serving) {
            d_->phase = Core::Phase::Ending;
            d_->loop->stop();
            d_->loop = nullptr;
        }
    }
    if (d_->thread.joinable()) {
        d_->thread.join();
    }
}

std::unique_ptr<TaskHandle> SocketLessEventLoopDelegate::createSocketWatcher(
    SocketWatcher* watcher) {
    std::lock_guard lock(d_->mutex);
    if (d_->phase != Core::Phase::Serving) {
        return nullptr;
    }
    auto handle = std::make_unique<RelayedWatchHandle>(d_, *this, watcher);
    QueuedTaskAutoComplete::post(d_->loop->delegate(), [&handle] { handle->start(); });
    return handle;
}

}  // namespace zelto
