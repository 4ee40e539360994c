// What the engine tests share: the local web service with the engine pointed
// at it through the deployment settings, a scratch folder for the engine
// database, and a scripted machine with one wired interface, so that a start
// goes through authentication, detection, netinfo and hello on loopback.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/engine_process/engine_process.h"
#include "engine/runtime/async/task.h"
#include "engine/system/fakes/scripted_probe.h"
#include "support/local_services.h"
#include "support/peers/web_service/web_service_peer.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/test_loop.h"

namespace engine_test {

// A folder for the engine database (support/scratch_folder.h).
using ScratchFolder = zelto_test::ScratchFolder;

// The engine's deployment settings pointed at a web-service peer
// (support/local_services.h).
using PeerDeployment = zelto_test::PeerDeployment;

// How a task ended: its value, or its exception; neither when the deadline
// passed first.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool ended() const { return value.has_value() || error != nullptr; }
};

template <typename T>
utils::async::Task<void> keep_outcome(utils::async::Task<T> task, Outcome<T>& out) {
    try {
        out.value.emplace(co_await task);
    } catch (...) {
        out.error = std::current_exception();
    }
}

inline utils::async::Task<bool> ended(utils::async::Task<void> task) {
    co_await task;
    co_return true;
}

// Drives the loop until `task` ends or the deadline passes.
template <typename T>
Outcome<T> run_task(zelto_test::TestLoop& loop, utils::async::Task<T> task,
                    std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    Outcome<T> out;
    utils::async::Task<void> keeper = keep_outcome(std::move(task), out);
    loop.run_until([&] { return out.ended(); }, deadline);
    return out;
}

// One wired interface eth9 with an IPv4 address and a default route.
inline std::shared_ptr<zelto_test::ScriptedProbe> wired_machine() {
    zelto_test::Machine machine;
    machine.address("eth9", "192.0.2.50");
    machine.links["eth9"] = system_probes::LinkFacts{9, "e1000e", false, 1000000000, 2};
    machine.gateways[{9, utils::network::AddressFamily::IPv4}] = zelto_test::ip("192.0.2.1");
    return std::make_shared<zelto_test::ScriptedProbe>(std::vector{machine});
}

inline core::EngineProcessOptions wired_options(
    std::chrono::milliseconds firstNetworkWait = std::chrono::seconds(10)) {
    core::EngineProcessOptions options;
    options.probe = wired_machine();
    options.firstNetworkWait = firstNetworkWait;
    options.scanPeriod = std::chrono::milliseconds(50);
    return options;
}

// A machine whose device facts cannot be read: the start fails with an
// exception.
class BrokenDeviceProbe final : public system_probes::SystemProbe {
public:
    std::vector<system_probes::InterfaceAddress> interfaceAddresses() override { return {}; }
    bool isUsable(const utils::network::IpAddress&) override { return false; }
    std::optional<utils::network::IpAddress> defaultGateway(
        std::uint32_t, utils::network::AddressFamily) override {
        return std::nullopt;
    }
    std::optional<system_probes::LinkFacts> link(const std::string&) override {
        return std::nullopt;
    }
    bool wifiAvailable() override { return false; }
    std::optional<system_probes::WifiLink> wifi(const std::string&, std::uint32_t) override {
        return std::nullopt;
    }
    system_probes::DeviceFacts device() override {
        throw std::runtime_error("device facts unreadable");
    }
};

}  // namespace engine_test
