// detection::network::Manager: keeps the engine's picture of the network
// connection up to date. Its detection task runs a DetectionThread and takes
// each scan, on the loop thread that started it, in posting order:
//   - writes the interface into the engine's current Network record (the
//     default record when no interface carries traffic);
//   - keeps the best link seen (isBetterInterface) with a copy of the record
//     in the best-network record; a slower link or a disconnection leaves
//     both alone;
//   - emits the changes against the previous scan (compareInterfaces), then
//     26100 NetworkUpdated when there was any;
//   - when the interface or one of its address families changed, calls the
//     network-change handler with the local and default-interface families
//     (the engine restarts its family check and network-information request
//     there).
// The previous interface starts empty, so the first scan that finds an
// interface reports 27100 NetworkChangeType among its events.
//
// Lifecycle: the task ends only when the manager is cancelled (directly or
// through its parent): it stops and joins the scanning thread, clears the
// manager's interruption (so detection can start again) and completes.
// Destroying a manager whose detection still runs cancels it first, so the
// thread is always joined. Loop thread only, apart from the scanning thread's
// hand-over, which goes through a QueuedTaskPool.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/api/network/network_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/system/detection/detection_types.h"
#include "engine/system/probes/system_probe.h"

namespace detection::network {

class Manager : public utils::event_loop::AsyncContext {
public:
    // (local families, default-interface families) of the scan that changed
    // the interface or its families.
    using NetworkChanged = std::function<void(IpFamilies local, IpFamilies defaultInterface)>;

    // `network` and `networkBest` are the engine's records (they outlive the
    // manager); `localIpFamilies` is the first local value, normally
    // checkLocalIpFamilies(*probe). The probe goes to the scanning thread.
    Manager(utils::event_loop::AsyncContext* parent, event::EventManager& events,
            zelto::pimpl::Network& network, zelto::pimpl::Network& networkBest,
            IpFamilies localIpFamilies, NetworkChanged onNetworkChanged,
            std::shared_ptr<system_probes::SystemProbe> probe,
            std::chrono::milliseconds scanPeriod = std::chrono::seconds(1));
    // Cancels a detection that still runs (joining its thread).
    ~Manager() override;

    // The detection coroutine (see above). Starting it while it already runs
    // returns a finished task and changes nothing.
    utils::async::Task<void> detection_task();
    // Starts detection_task and keeps its task; does nothing while it runs.
    void start();
    // The kept task, for the engine's stop to await; empty before start().
    utils::async::Task<void>& task() { return task_; }
    bool running() const { return running_; }

    const std::optional<CurrentInterface>& bestInterface() const { return bestInterface_; }
    // Forgets the best link seen, so that the next scan that finds an
    // interface becomes the best one, whatever its speed (a test series
    // tracks its own best network). The best-network record keeps its value
    // until then.
    void clear_best_interface() { bestInterface_.reset(); }
    IpFamilies localIpFamilies() const { return localIpFamilies_; }
    IpFamilies defaultInterfaceIpFamilies() const { return defaultInterfaceIpFamilies_; }

    // The reason of the cancel that ended (or is ending) detection, else the
    // parent's answer.
    std::optional<utils::event_loop::ResumeReason> interrupt_reason() const override;
    // Stores the reason, then the default cancel.
    void cancel(utils::event_loop::ResumeReason reason) override;

private:
    void report(ScanResult scan, CurrentInterface& previous);

    event::EventManager& events_;
    zelto::pimpl::Network& network_;
    zelto::pimpl::Network& networkBest_;
    NetworkChanged onNetworkChanged_;
    std::shared_ptr<system_probes::SystemProbe> probe_;
    std::chrono::milliseconds scanPeriod_;

    std::optional<CurrentInterface> bestInterface_;
    IpFamilies localIpFamilies_;
    IpFamilies defaultInterfaceIpFamilies_;
    std::optional<utils::event_loop::ResumeReason> interrupted_;
    bool running_ = false;
    utils::async::Task<void> task_;
};

}  // namespace detection::network
