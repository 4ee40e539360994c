// The C loop objects: each unit the engine schedules reaches the host's
// creation callback, and each host handle gets exactly one cancellation, at
// the moment the engine's contract puts it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/api/c/c_event_loop.h"
#include "engine/api/c/zelto.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/timer.h"

namespace {

using namespace std::chrono_literals;

// What the host's callbacks saw; each creation answers with the address of
// the next slot of `handles`.
struct HostLog {
    // Untyped, so timers, tasks and watchers share one list; a test casts an entry back to the
    // type it created.
    std::vector<void*> units;
    std::vector<std::pair<void*, void*>> cancels;  // host handle, user data
    // Only the addresses of the slots matter, as distinct host handles; the values are not used.
    std::array<int, 8> handles{};
    std::size_t created = 0;
};

// Each unit is answered with its own address, so a later cancellation can be matched to the
// creation it belongs to.
template <class Unit>
void* log_creation(Unit* unit, void* user) {
    auto* log = static_cast<HostLog*>(user);
    log->units.push_back(unit);
    // at() throws on a ninth creation instead of handing out an address past the array.
    return &log->handles.at(log->created++);
}

void log_cancellation(void* handle, void* user) {
    // The user pointer is stored too, which lets the tests check that the host gets back the one
    // it registered.
    static_cast<HostLog*>(user)->cancels.emplace_back(handle, user);
}

class CLoopObjects : public testing::Test {
protected:
    CLoopObjects() {
        zelto_event_loop_delegate_set_timer_callback(loop, log_creation<zelto_timer>,
                                                     log_cancellation, &log);
        zelto_event_loop_delegate_set_queued_task_callback(loop, log_creation<zelto_queued_task>,
                                                           log_cancellation, &log);
        zelto_event_loop_delegate_set_socket_watcher_callback(
            loop, log_creation<zelto_socket_watcher>, log_cancellation, &log);
    }
    // Runs before the members are destroyed, so `log`, whose address the callbacks hold, is still
    // valid while the loop is freed.
    ~CLoopObjects() override { zelto_event_loop_delegate_free(loop); }

    // Leads from the C handle to the class object that post() and ScopedEventLoop take.
    zelto::EventLoopDelegate& delegate() { return zelto::c_api::loop_of(loop)->delegate(); }
    // The entry expected for the n-th creation, counted from 0: its slot's address with the
    // registered user pointer.
    std::pair<void*, void*> cancellation_of(std::size_t created) {
        return {&log.handles.at(created), &log};
    }

    HostLog log;
    zelto_event_loop_delegate* loop = zelto_event_loop_delegate_new();
};

TEST_F(CLoopObjects, ARunTaskIsCancelledOnceAfterItsWork) {
    // A value no correct run produces: if the work never ran, 99 would remain and the check for 0
    // would fail.
    std::size_t cancels_during_work = 99;
    auto task = zelto::QueuedTask::init([&] { cancels_during_work = log.cancels.size(); });
    // Posting calls the creation callback before it returns, but the work waits until the host
    // calls zelto_run_queued_task.
    task->post(delegate());
    ASSERT_EQ(log.units, std::vector<void*>{task.get()});

    zelto_run_queued_task(static_cast<zelto_queued_task*>(log.units[0]));
    EXPECT_EQ(cancels_during_work, 0u);
    // The work saw no cancellation and there is exactly one now, so it was made after the work.
    EXPECT_EQ(log.cancels, (std::vector{cancellation_of(0)}));
    EXPECT_FALSE(task->isPending());
}

TEST_F(CLoopObjects, ACancelledTaskIsWithdrawnOnceAndNeverRuns) {
    bool ran = false;
    auto task = zelto::QueuedTask::init([&] { ran = true; });
    task->post(delegate());
    zelto_cancel_queued_task(static_cast<zelto_queued_task*>(log.units.at(0)));
    EXPECT_EQ(log.cancels, (std::vector{cancellation_of(0)}));
    EXPECT_FALSE(task->isPending());

    // `task` still owns the object, so the pointer is valid. The late run must neither do the work
    // nor cancel the handle a second time.
    zelto_run_queued_task(static_cast<zelto_queued_task*>(log.units.at(0)));  // a late run
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.cancels.size(), 1u);
}

class RecordingTimer final : public zelto::Timer {
public:
    RecordingTimer(bool single_shot, const HostLog& log) : Timer(25ms, single_shot), log_(log) {}

    std::size_t cancels_during_work = 99;

protected:
    // Runs inside zelto_timer_on_timeout and so captures how many cancellations came before the
    // work.
    void timeoutImpl() override { cancels_during_work = log_.cancels.size(); }

private:
    const HostLog& log_;
};

TEST_F(CLoopObjects, ATimeoutCancelsASingleShotTimerBeforeItsWorkOnly) {
    // start() and startWatching() take no loop, unlike post(), so the fixture's loop is made the
    // current one for this scope.
    utils::event_loop::ScopedEventLoop current(delegate());
    for (const bool single_shot : {true, false}) {
        SCOPED_TRACE(single_shot ? "single-shot" : "repeating");
        log.units.clear();
        log.cancels.clear();
        // The lists are cleared for each pass but `created` is not: the single-shot timer has slot
        // 0, the repeating one slot 1.
        const std::size_t slot = log.created;
        RecordingTimer timer(single_shot, log);
        timer.start();
        // Cast to the base class first, since the host is handed the address of the zelto::Timer
        // and the list compares untyped pointers.
        ASSERT_EQ(log.units, std::vector<void*>{static_cast<zelto::Timer*>(&timer)});
        auto* unit = static_cast<zelto_timer*>(log.units[0]);
        EXPECT_EQ(zelto_timer_get_interval(unit), 25);
        EXPECT_EQ(zelto_timer_is_single_shot(unit), single_shot);

        zelto_timer_on_timeout(unit);
        // The single-shot timer is cancelled before its work, which sees 1; the repeating one
        // keeps its handle and sees 0.
        EXPECT_EQ(timer.cancels_during_work, single_shot ? 1u : 0u);
        EXPECT_EQ(timer.isRunning(), !single_shot);
        // For the single-shot timer this must add nothing, for the repeating one it makes the only
        // cancellation. Either way one entry remains.
        timer.stop();
        EXPECT_EQ(log.cancels, (std::vector{cancellation_of(slot)}));
    }
}

class RecordingWatcher final : public zelto::SocketWatcher {
public:
    using SocketWatcher::SocketWatcher;
    void onEvents(int events) override { reported.push_back(events); }
    std::vector<int> reported;
};

TEST_F(CLoopObjects, ASocketWatchReportsToTheWatcherAndIsCancelledWithItsHandle) {
    int sockets[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    {
        // The inner scope ends the watcher and the current loop before the descriptors they use
        // are closed.
        utils::event_loop::ScopedEventLoop current(delegate());
        RecordingWatcher watcher(sockets[0]);
        watcher.startWatching(zelto::SocketWatcher::Readable | zelto::SocketWatcher::Writable);
        ASSERT_EQ(log.units.size(), 1u);
        auto* unit = static_cast<zelto_socket_watcher*>(log.units[0]);
        EXPECT_EQ(zelto_socket_watcher_get_fd(unit), sockets[0]);
        // Both flags of the mask passed to startWatching, combined.
        EXPECT_EQ(zelto_socket_watcher_get_events(unit), 3);

        // Only one of the two watched events is reported, and it must arrive unchanged. An event
        // doesn't end the watch, so the cancellation comes with stopWatching().
        zelto_socket_watcher_on_events(unit, zelto::SocketWatcher::Writable);
        EXPECT_EQ(watcher.reported, std::vector<int>{zelto::SocketWatcher::Writable});
        EXPECT_TRUE(log.cancels.empty());
        watcher.stopWatching();
        EXPECT_EQ(log.cancels, (std::vector{cancellation_of(0)}));
    }
    ::close(sockets[0]);
    ::close(sockets[1]);
}

}  // namespace
