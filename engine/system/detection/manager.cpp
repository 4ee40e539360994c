#include "engine/system/detection/manager.h"

#include <deque>
#include <utility>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/system/detection/detection_thread.h"
#include "engine/system/detection/interface_changes.h"
#include "engine/system/detection/network_records.h"

namespace detection::network {

namespace {

using utils::event_loop::ResumeReason;

// Scans handed over by the scanning thread wait here, in posting order, until
// the detection coroutine takes them. Loop thread only: the scanning thread
// reaches it through posted tasks.
//   nobody waits --deliver--> scan queued, Ok kept for the next await
//   coroutine waits --deliver--> scan queued, coroutine resumed with Ok
//   coroutine waits --cancel of the manager--> resumed with the reason
class ScanInbox : public utils::event_loop::ReasonAwaiter {
public:
    using ReasonAwaiter::ReasonAwaiter;

    void deliver(ScanResult scan) {
        pending_.push_back(std::move(scan));
        complete(ResumeReason::Ok);
    }

    std::optional<ScanResult> take() {
        if (pending_.empty()) {
            return std::nullopt;
        }
        ScanResult scan = std::move(pending_.front());
        pending_.pop_front();
        return scan;
    }

private:
    std::deque<ScanResult> pending_;
};

// Clears the running flag however the coroutine ends.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    ~RunningFlag() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

Manager::Manager(utils::event_loop::AsyncContext* parent, event::EventManager& events,
                 zelto::pimpl::Network& network, zelto::pimpl::Network& networkBest,
                 IpFamilies localIpFamilies, NetworkChanged onNetworkChanged,
                 std::shared_ptr<system_probes::SystemProbe> probe,
                 std::chrono::milliseconds scanPeriod)
    : AsyncContext(parent),
      events_(events),
      network_(network),
      networkBest_(networkBest),
      onNetworkChanged_(std::move(onNetworkChanged)),
      probe_(std::move(probe)),
      scanPeriod_(scanPeriod),
      localIpFamilies_(localIpFamilies) {}

Manager::~Manager() {
    if (running_) {
        // Resumes the detection coroutine, which joins its thread and ends
        // before this returns.
        cancel(ResumeReason::Interrupted);
    }
}

std::optional<ResumeReason> Manager::interrupt_reason() const {
    if (interrupted_) {
        return interrupted_;
    }
    return AsyncContext::interrupt_reason();
}

void Manager::cancel(ResumeReason reason) {
    interrupted_ = reason;
    AsyncContext::cancel(reason);
}

void Manager::start() {
    if (!running_) {
        task_ = detection_task();
    }
}

utils::async::Task<void> Manager::detection_task() {
    if (running_) {
        co_return;
    }
    RunningFlag running(running_);
    // Declared in this order so that they go in the reverse one: the thread
    // (no more posts), then the pool (pending posts withdrawn), then the inbox
    // those posts point to.
    ScanInbox inbox(this);
    utils::event_loop::QueuedTaskPool pool(&utils::event_loop::current_event_loop());
    DetectionThread thread(
        probe_,
        [&pool, &inbox](const ScanResult& scan) {
            pool.post([&inbox, copy = scan]() mutable { inbox.deliver(std::move(copy)); });
        },
        scanPeriod_);

    CurrentInterface previous;
    while (!interrupt_reason()) {
        if (std::optional<ScanResult> scan = inbox.take()) {
            report(std::move(*scan), previous);
            continue;
        }
        if (co_await inbox != ResumeReason::Ok) {
            break;
        }
    }
    thread.stop();
    interrupted_.reset();
}

void Manager::report(ScanResult scan, CurrentInterface& previous) {
    localIpFamilies_ = scan.localIpFamilies;
    defaultInterfaceIpFamilies_ = scan.defaultInterfaceIpFamilies;

    CurrentInterface now;
    if (scan.currentInterface) {
        toNetworkRecords(network_, *scan.currentInterface);
        if (!bestInterface_ || isBetterInterface(*scan.currentInterface, *bestInterface_)) {
            bestInterface_ = *scan.currentInterface;
            networkBest_ = network_;
        }
        now = std::move(*scan.currentInterface);
    } else {
        network_ = zelto::pimpl::Network{};
    }

    const InterfaceChanges changes = compareInterfaces(now, previous);
    previous = std::move(now);
    for (const event::EventId id : changes.events) {
        events_.emit(id);
    }
    if (!changes.events.empty()) {
        events_.emit(event::compact_index(zelto::ZeltoEventNetworkUpdated));
    }
    if (changes.familiesChanged && onNetworkChanged_) {
        onNetworkChanged_(localIpFamilies_, defaultInterfaceIpFamilies_);
    }
}

}  // namespace detection::network
