// EngineAccess: the engine as the program uses it, in one small interface.
// The program's form forwards every call to the process's zelto::Engine; a
// test gives the controller a form of its own that serves records made with
// fromJson (a test interrupted at a given step, a finished result, a network)
// and keeps the commands it receives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine/delegate.h"
#include "engine/api/info/device.h"
#include "engine/api/info/info.h"
#include "engine/api/info/location.h"
#include "engine/api/network/network.h"
#include "engine/api/protocol_type.h"
#include "engine/api/test/test.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_result/test_result.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace app {

class EngineAccess {
public:
    EngineAccess() = default;
    EngineAccess(const EngineAccess&) = delete;
    EngineAccess& operator=(const EngineAccess&) = delete;
    virtual ~EngineAccess();

    virtual void setPersistentStoragePath(const std::filesystem::path& path) = 0;
    virtual void setUser(const std::string& identity, const std::string& credential) = 0;
    virtual void setDelegate(zelto::Delegate* delegate) = 0;
    virtual void startEngine(const std::string& appVersion, const std::string& appVersionShort,
                             zelto::EventLoopDelegate& loop) = 0;
    virtual void stopEngine() = 0;
    virtual void startTests(const std::vector<zelto::TestConfig>& configs,
                            const std::string& metadata, bool skipResultsSend) = 0;
    virtual void stopTests(const std::string& reason) = 0;
    virtual void refreshServersPoolsList(zelto::ProtocolType protocol) = 0;
    virtual void setLocation(double latitude, double longitude) = 0;

    // Started and not yet stopped.
    virtual bool active() const = 0;
    // The id of the engine's last critical error, 0 for none.
    virtual std::uint16_t errorCode() const = 0;
    virtual zelto::Info info() const = 0;
    virtual zelto::Device device() const = 0;
    virtual zelto::Network network() const = 0;
    virtual std::optional<zelto::Location> location() const = 0;
    virtual std::optional<zelto::Test> test() const = 0;
    virtual std::optional<zelto::TestResult> lastResult() const = 0;
};

// The process's engine behind the interface.
std::unique_ptr<EngineAccess> makeProcessEngine();

}  // namespace app
