/*
 * Puts the one zelto::Engine of the process behind the EngineAccess interface. The object handed
 * out by makeProcessEngine has no state: a call fetches the instance and passes its arguments on
 * unchanged. Two such objects therefore drive the same engine, and destroying one does not stop
 * it; that takes stopEngine. The class is local to this file, so others reach it only through the
 * interface.
 */
#include "app/controller/engine_access.h"

#include "engine/api/engine/engine.h"

namespace app {

// Must be virtual, as owners delete the engine through a pointer to this base class.
EngineAccess::~EngineAccess() = default;

namespace {

class ProcessEngine final : public EngineAccess {
public:
    void setPersistentStoragePath(const std::filesystem::path& path) override {
        engine().setPersistentStoragePath(path);
    }
    void setUser(const std::string& identity, const std::string& credential) override {
        engine().setUser(identity, credential);
    }
    void setDelegate(zelto::Delegate* delegate) override { engine().setDelegate(delegate); }
    // `loop` is handed on by reference and not kept here.
    void startEngine(const std::string& appVersion, const std::string& appVersionShort,
                     zelto::EventLoopDelegate& loop) override {
        engine().startEngine(appVersion, appVersionShort, loop);
    }
    void stopEngine() override { engine().stopEngine(); }
    void startTests(const std::vector<zelto::TestConfig>& configs, const std::string& metadata,
                    bool skipResultsSend) override {
        engine().startTests(configs, metadata, skipResultsSend);
    }
    void stopTests(const std::string& reason) override { engine().stopTests(reason); }
    void refreshServersPoolsList(zelto::ProtocolType protocol) override {
        engine().refreshServersPoolsList(protocol);
    }
    void setLocation(double latitude, double longitude) override {
        engine().setLocation(latitude, longitude);
    }

    bool active() const override { return engine().active(); }
    std::uint16_t errorCode() const override { return engine().errorCode(); }
    zelto::Info info() const override { return engine().info(); }
    zelto::Device device() const override { return engine().device(); }
    zelto::Network network() const override { return engine().network(); }
    std::optional<zelto::Location> location() const override { return engine().location(); }
    std::optional<zelto::Test> test() const override { return engine().test(); }
    std::optional<zelto::TestResult> lastResult() const override { return engine().lastResult(); }

private:
    // Fetched at the call and not in a constructor, so making a ProcessEngine does not yet touch
    // the engine.
    static zelto::Engine& engine() { return zelto::Engine::getInstance(); }
};

}  // namespace

std::unique_ptr<EngineAccess> makeProcessEngine() {
    return std::make_unique<ProcessEngine>();
}

}  // namespace app
