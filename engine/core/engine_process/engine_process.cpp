/*
 * Builds and tears down the running engine. The constructor resets the engine data first, then
 * builds the components in the order the header declares them, later ones taking references to
 * earlier ones. Nothing is scanned in the background until start_sequence starts detection, whose
 * callback then reaches the client, the netinfo request and the start latch. The destructor
 * cancels the whole scope while its members still exist.
 */
#include "engine/core/engine_process/engine_process.h"

#include <utility>

#include "engine/core/test_manager/scenario_run_id.h"
#include "engine/network/probes/infra_check.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/settings/settings.h"
#include "engine/system/detection/interface_scan.h"
#include "engine/system/netinfo/network_scan_handler.h"
#include "engine/system/netinfo/port_probe.h"
#include "engine/system/probes/linux_system_probe.h"

namespace core {

namespace {

// Leaves options_.probe non-null, which the constructor relies on when it dereferences the probe
// for checkLocalIpFamilies.
std::shared_ptr<system_probes::SystemProbe> probe_or_machine(
    std::shared_ptr<system_probes::SystemProbe> probe) {
    if (probe) {
        return probe;
    }
    return std::make_shared<system_probes::LinuxSystemProbe>();
}

// Resets the engine data before the members that hold references into it
// are built.
EngineData& reset(EngineData& data, const std::string& appVersion,
                  const std::string& appVersionShort) {
    EngineProcess::make_app_data(data, appVersion, appVersionShort);
    return data;
}

}  // namespace

// The record is built aside and assigned over the old one, so references to data and its direct
// members stay valid, while references into optional parts such as test or lastResult do not. An
// appVersion that lies inside data is copied before it is overwritten.
void EngineProcess::make_app_data(EngineData& data, const std::string& appVersion,
                                  const std::string& appVersionShort) {
    EngineData fresh;
    fresh.userIdentity = data.userIdentity;
    fresh.userCredential = data.userCredential;
    fresh.packageName = "zelto.desktop";
    fresh.info.app.appPlatform = "desktop";
    fresh.info.app.appVersion = appVersion;
    fresh.info.app.appVersionShort = appVersionShort;
    fresh.info.app.engineVersion = "4.15.11.1";
    fresh.info.app.engineVersionShort = "4.15.11";
    data = std::move(fresh);
}

// options_ is filled by position and four of its five values are milliseconds, so a field added or
// moved in EngineProcessOptions can shift them without a compile error.
EngineProcess::EngineProcess(EngineData& data, event::EventManager& events,
                             database::Database& database, const std::string& appVersion,
                             const std::string& appVersionShort, EngineProcessOptions options)
    : data_(reset(data, appVersion, appVersionShort)),
      events_(events),
      database_(database),
      options_{probe_or_machine(std::move(options.probe)), options.firstNetworkWait,
               options.scanPeriod, options.requestTimeout, options.netInfoRetry},
      localIpFamilies_(detection::network::checkLocalIpFamilies(*options_.probe)),
      // The handler is made at each call: the client, the request and the
      // latch are built after the manager, and the manager calls it only
      // once detection runs.
      detection_(
          this, events, data_.network, data_.networkBest, localIpFamilies_,
          [this](detection::network::IpFamilies local, detection::network::IpFamilies current) {
              network::NetworkScanHandler(webService_.client(), netInfo_, startLatch_)(local,
                                                                                       current);
          },
          options_.probe, options_.scanPeriod),
      tokens_(this, database),
      webService_(data_, events, tokens_, localIpFamilies_, options_.requestTimeout.count(),
                  settings::web_service_url(),
                  network::infra_check_url(settings::infra_check_url()), this),
      // Each port is given as long as a web-service request, like the
      // IP-family probes.
      netInfo_(this, data_, events, webService_,
               network::port_probe(data_.network, options_.requestTimeout.count()),
               options_.netInfoRetry),
      resultQueue_(this, webService_, events, database, data_),
      serverPools_(webService_, events, data_, this),
      startLatch_(utils::event_loop::current_event_loop(), this),
      hello_(this, data_, events, webService_) {}

// The timer goes before the managers because its callback works on retired_. Clearing retired_
// here destroys those managers while metadataLatch_, declared last and otherwise destroyed first,
// still exists.
EngineProcess::~EngineProcess() {
    cancel(utils::event_loop::ResumeReason::Interrupted);
    retireTimer_.reset();
    retired_.clear();
}

// Does not wait for the answers: a caller that needs them awaits netInfo_.last_result(), as
// run_tests does.
void EngineProcess::refresh_network() {
    webService_.client().reset_connections();
    webService_.client().restart_ip_family_check(localIpFamilies_);
    netInfo_.restart(localIpFamilies_);
}

// The constructor leaves the device part at its defaults until start_sequence passes it to
// fillDeviceInfo, so an id requested earlier is built on the default uuid.
std::string EngineProcess::new_scenario_run_id() const {
    return test::new_scenario_run_id(data_.device.uuid);
}

}  // namespace core
