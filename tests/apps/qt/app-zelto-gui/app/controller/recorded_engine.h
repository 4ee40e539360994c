// RecordedEngine: the program's engine access as a test scripts it. Getters
// serve records the test made with fromJson (a test interrupted at a given
// step, a finished result, a network); commands are kept as texts in order,
// and the configurations of every startTests.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/controller/engine_access.h"

namespace zelto_gui_test {

// Stands in for the engine behind app::EngineAccess, so controller code runs with no engine at
// work. Commands and getters share no state: startEngine leaves isActive as it was, and
// setLocation does not fill locationRecord. A test therefore sets the public fields itself, before
// it hands the controller the event that makes it read them. Afterwards it compares the command
// texts, whose exact format is thus part of what tests rely on.
class RecordedEngine final : public app::EngineAccess {
public:
    void setPersistentStoragePath(const std::filesystem::path& path) override {
        commands.push_back("setPersistentStoragePath(" + path.string() + ")");
    }
    void setUser(const std::string& identity, const std::string& credential) override {
        commands.push_back("setUser(" + identity + "|" + credential + ")");
    }
    void setDelegate(zelto::Delegate* delegate) override {
        // Only whether a delegate was given is noted. The pointer is not kept, so no event ever
        // comes back through it.
        commands.push_back(delegate != nullptr ? "setDelegate(set)" : "setDelegate(null)");
    }
    void startEngine(const std::string& appVersion, const std::string& appVersionShort,
                     zelto::EventLoopDelegate&) override {
        commands.push_back("startEngine(" + appVersion + "|" + appVersionShort + ")");
    }
    void stopEngine() override { commands.push_back("stopEngine()"); }
    void startTests(const std::vector<zelto::TestConfig>& configs, const std::string& metadata,
                    bool skipResultsSend) override {
        // The text holds just the number of configurations, so two configurations with metadata
        // "m" and results sent give "startTests(2|m|false)".
        commands.push_back("startTests(" + std::to_string(configs.size()) + "|" + metadata + "|" +
                           (skipResultsSend ? "true" : "false") + ")");
        startedTests.push_back(configs);
    }
    void stopTests(const std::string& reason) override {
        commands.push_back("stopTests(" + reason + ")");
    }
    void refreshServersPoolsList(zelto::ProtocolType protocol) override {
        // The protocol appears as its enum number, as in "refreshServersPoolsList(4003)".
        commands.push_back("refreshServersPoolsList(" + std::to_string(static_cast<int>(protocol)) +
                           ")");
    }
    void setLocation(double latitude, double longitude) override {
        // std::to_string writes six decimals, so 48.85 is recorded as "48.850000".
        commands.push_back("setLocation(" + std::to_string(latitude) + "|" +
                           std::to_string(longitude) + ")");
    }

    bool active() const override { return isActive; }
    std::uint16_t errorCode() const override { return lastErrorCode; }
    zelto::Info info() const override { return infoRecord; }
    zelto::Device device() const override { return deviceRecord; }
    zelto::Network network() const override { return networkRecord; }
    std::optional<zelto::Location> location() const override { return locationRecord; }
    std::optional<zelto::Test> test() const override { return testRecord; }
    std::optional<zelto::TestResult> lastResult() const override { return resultRecord; }

    // The record read from `json`; the test fails on a text the record refuses.
    template <typename Record>
    static Record fromJson(const std::string& json) {
        Record record;
        // Throwing keeps a mistyped record from passing as a default one and misleading the test.
        if (!record.fromJson(json)) {
            throw std::invalid_argument("record refuses " + json);
        }
        return record;
    }

    bool isActive = false;
    std::uint16_t lastErrorCode = 0;
    zelto::Info infoRecord;
    zelto::Device deviceRecord;
    zelto::Network networkRecord;
    // Empty until a test assigns it, which is how "no location yet" is played.
    std::optional<zelto::Location> locationRecord;
    std::optional<zelto::Test> testRecord;
    std::optional<zelto::TestResult> resultRecord;

    std::vector<std::string> commands;
    // One entry per startTests call, in the order of the "startTests(" texts in commands.
    std::vector<std::vector<zelto::TestConfig>> startedTests;
};

}  // namespace zelto_gui_test
