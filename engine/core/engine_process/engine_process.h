// core::EngineProcess: the running engine. It exists from startEngine until
// the end of the stop (or of a failed start) and owns everything that talks
// to the web service and watches the network:
//
//   network detection   scans the machine's interfaces on a thread of its own;
//                       a change of interface or families restarts the
//                       family check and the network-information request
//   token store         the web-service token, kept in the engine database
//   web-service client  every request of the engine (time-out 10 s unless
//                       the options say otherwise)
//   netinfo request     the public addresses of the default interface, and
//                       per family the ports of its test host that answer;
//                       asked again on a growing interval while the service
//                       gives it no answer
//   results queue       results that did not reach the web service
//   server-pool list    Info.serversPoolsList
//   test manager        the runs of the current test series, if any
//   start latch         opened by the first complete network-information
//                       refresh; hello waits for it
//   hello sender        the hello of this start
//
// Building the process resets the engine data (make_app_data): only the user
// identity and credential survive.
//
// Start (start): state Built --start()--> Starting --sequence ends--> Started
// or StartFailed. The sequence: device facts, authentication (a refusal ends
// it with StartFailed and start_refused() set), detection started, a bounded
// wait for the start latch (a cancel ends it with StartFailed; running out of
// time goes on without network information), hello sent without awaiting its
// reply.
//
// Stop: cancel_for_stop, then wait_finished (which lets a result upload in
// flight end), then destroy. The destructor cancels the whole process first,
// so every coroutine waiting inside it resumes with Interrupted before any
// component goes.
//
// Loop thread only (the thread that pushed the engine's loop).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/test_manager/test_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/system/detection/detection_types.h"
#include "engine/system/detection/manager.h"
#include "engine/system/netinfo/net_info_request.h"
#include "engine/system/probes/system_probe.h"
#include "engine/web_service/authentication/token_store.h"
#include "engine/web_service/client/web_service_manager.h"
#include "engine/web_service/hello/hello_sender.h"
#include "engine/web_service/results_queue/result_queue.h"
#include "engine/web_service/server_pools/server_pool_list.h"

namespace database {
class Database;
}

namespace core {

// What a host cannot choose but a test may: the machine the engine looks at
// and how long the start waits for the first network information.
struct EngineProcessOptions {
    // Null: the machine itself (LinuxSystemProbe).
    std::shared_ptr<system_probes::SystemProbe> probe;
    std::chrono::milliseconds firstNetworkWait{10000};
    std::chrono::milliseconds scanPeriod{1000};
    // Every web-service request's time-out.
    std::chrono::milliseconds requestTimeout{10000};
    // The first wait before network information that got no answer is asked
    // again (NetInfoRequest).
    std::chrono::milliseconds netInfoRetry{network::kFirstNetInfoRetry};
};

class EngineProcess : public utils::event_loop::AsyncScope {
public:
    enum class State : std::int32_t {
        Built = 0,
        Starting = 1,
        Started = 2,
        StartFailed = 3,
    };

    // Needs the engine's loop on the calling thread's loop stack. The web
    // service and the infrastructure check are the deployment's
    // (settings::web_service_url, settings::infra_check_url).
    EngineProcess(EngineData& data, event::EventManager& events, database::Database& database,
                  const std::string& appVersion, const std::string& appVersionShort,
                  EngineProcessOptions options = {});
    // Cancels every wait inside the process, then releases the components in
    // reverse order. Never waits: the stop awaits the kept tasks first.
    ~EngineProcess() override;

    // Resets `data` for a new run of the engine: identity and credential
    // kept, package "zelto.desktop", the application part of Info filled in.
    static void make_app_data(EngineData& data, const std::string& appVersion,
                              const std::string& appVersionShort);

    // Starting, then the sequence's state, which it yields. An exception of
    // the sequence leaves the state Starting and is rethrown.
    utils::async::Task<State> start();
    utils::async::Task<State> start_sequence();

    // The first half of a stop: no web-service request starts any more;
    // cancels hello, detection, the netinfo request (a pending retry with
    // it) and the start latch, in this order.
    void cancel_for_stop();
    // Ends the results queue's flushing (after the document in flight), then
    // awaits the kept tasks of hello, detection and the netinfo request.
    utils::async::Task<void> wait_finished();

    // One test series (test::run_series) with this process's services,
    // after a network refresh when the last network information got no
    // answer from the service (see NetInfoRequest::unanswered). A
    // test manager left by the previous series is retired, not destroyed: the
    // call may come from inside one of its steps (a host starting the next
    // series from an event), so it goes on the loop's next turn.
    utils::async::Task<void> run_tests(const std::vector<zelto::pimpl::TestConfig>& configs,
                                       const std::string& metadata, bool skipResultsSend,
                                       test::ViewFactory streamViewFactory,
                                       test::ViewFactory browseViewFactory);
    // The identifier of a new series on this device.
    std::string new_scenario_run_id() const;

    State state() const { return state_; }
    // The start failed because the web service refused the authentication or
    // could not be reached (not because it was cancelled): the host has to
    // hear of it, since no component reports it.
    bool start_refused() const { return startRefused_; }
    EngineData& data() { return data_; }
    event::EventManager& events() { return events_; }
    web_service::WebServiceManager& web_service() { return webService_; }
    detection::network::Manager& detection() { return detection_; }
    network::NetInfoRequest& net_info() { return netInfo_; }
    ResultQueue& result_queue() { return resultQueue_; }
    test::ServerPoolList& server_pools() { return serverPools_; }
    test::TestManager* test_manager() const { return testManager_.get(); }
    test::MetadataLatchSlot& metadata_latch() { return metadataLatch_; }
    detection::network::IpFamilies local_ip_families() const { return localIpFamilies_; }

    // Replaces the web-service pools, restarts the family check and the
    // netinfo request with the families found when the process was built.
    void refresh_network();

private:
    void retire_test_manager();
    void schedule_retired_teardown(std::chrono::milliseconds delay);

    EngineData& data_;
    event::EventManager& events_;
    database::Database& database_;
    EngineProcessOptions options_;
    detection::network::IpFamilies localIpFamilies_;
    detection::network::Manager detection_;
    web_service::authentication::TokenStore tokens_;
    web_service::WebServiceManager webService_;
    network::NetInfoRequest netInfo_;
    ResultQueue resultQueue_;
    test::ServerPoolList serverPools_;
    std::unique_ptr<test::TestManager> testManager_;
    // Managers of earlier series, destroyed by retireTimer_ on the loop's
    // next turn (or with the process).
    std::vector<std::unique_ptr<test::TestManager>> retired_;
    std::shared_ptr<zelto::Timer> retireTimer_;
    State state_ = State::Built;
    bool startRefused_ = false;
    utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason> startLatch_;
    web_service::HelloSender hello_;
    test::MetadataLatchSlot metadataLatch_;
};

}  // namespace core
