// zelto_test::ScriptedProbe: a SystemProbe that plays a script of machine
// states. Each call of interfaceAddresses() (one per scan) moves to the next
// state and the last state repeats, so a run ends in steady scans that change
// nothing. The script is fixed before a scanning thread starts; afterwards
// only that thread reads it, and the test reads the atomic counters.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/socket/ip_address.h"
#include "engine/system/probes/system_probe.h"

namespace zelto_test {

inline utils::network::IpAddress ip(const char* text) {
    return utils::network::IpAddress::parse(text).value();
}

// One state of the scripted machine.
struct Machine {
    std::vector<system_probes::InterfaceAddress> addresses;
    std::vector<utils::network::IpAddress> usable;  // addresses isUsable accepts
    std::map<std::string, system_probes::LinkFacts> links;
    // (index, family) -> gateway
    std::map<std::pair<std::uint32_t, utils::network::AddressFamily>, utils::network::IpAddress>
        gateways;
    // Interfaces whose Wi-Fi query answers; others fail.
    std::map<std::string, system_probes::WifiLink> wifi;

    // Adds an address of `name`; usable unless told otherwise.
    Machine& address(const std::string& name, const char* text, bool isUsable = true,
                     system_probes::MacAddress mac = {2, 0, 0, 0, 0, 1}) {
        addresses.push_back({name, false, ip(text), mac});
        if (isUsable) {
            usable.push_back(ip(text));
        }
        return *this;
    }
};

class ScriptedProbe final : public system_probes::SystemProbe {
public:
    explicit ScriptedProbe(std::vector<Machine> script) : script_(std::move(script)) {}

    void prepareScanning() override { ++prepared; }

    std::vector<system_probes::InterfaceAddress> interfaceAddresses() override {
        const std::size_t next = scans.fetch_add(1) + 1;
        current_ = std::min(next, script_.size()) - 1;
        return state().addresses;
    }
    bool isUsable(const utils::network::IpAddress& local) override {
        return std::ranges::find(state().usable, local) != state().usable.end();
    }
    std::optional<utils::network::IpAddress> defaultGateway(
        std::uint32_t index, utils::network::AddressFamily family) override {
        const auto found = state().gateways.find({index, family});
        if (found == state().gateways.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::optional<system_probes::LinkFacts> link(const std::string& name) override {
        const auto found = state().links.find(name);
        if (found == state().links.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    bool wifiAvailable() override { return wifiLibrary; }
    std::optional<system_probes::WifiLink> wifi(const std::string& name, std::uint32_t) override {
        ++wifiQueries;
        const auto found = state().wifi.find(name);
        if (found == state().wifi.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    system_probes::DeviceFacts device() override { return deviceFacts; }

    bool wifiLibrary = true;
    system_probes::DeviceFacts deviceFacts;
    std::atomic<std::size_t> scans{0};
    std::atomic<int> prepared{0};
    std::atomic<int> wifiQueries{0};

private:
    const Machine& state() const { return script_[current_]; }

    std::vector<Machine> script_;
    std::size_t current_ = 0;
};

}  // namespace zelto_test
