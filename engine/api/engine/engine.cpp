/*
 * Forwards host calls to pimpl::Engine, which holds the state and does the work; this layer adds
 * the single instance, the noexcept boundary and the record views. Starts, stops and test series
 * only begin here, and their outcome comes later as events. The getters wrap pointers into the
 * engine data, so a record must stay in place while a view of it is used.
 */
#include "engine/api/engine/engine.h"

#include "engine/api/engine/engine_impl.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/events/event_lookup.h"

namespace zelto {

Engine& Engine::getInstance() {
    // Initialisation of a local static is thread-safe, so concurrent first calls build one engine.
    static Engine engine;
    return engine;
}

Engine::Engine() : d_(std::make_unique<pimpl::Engine>()) {
    // Writing to a socket the peer has closed would otherwise raise SIGPIPE, which by default
    // kills the host process.
    network::ignore_sigpipe();
}

Engine::~Engine() = default;

void Engine::setPersistentStoragePath(const std::filesystem::path& path) {
    d_->setPersistentStoragePath(path);
}

void Engine::setUser(const std::string& identity, const std::string& credential) noexcept {
    d_->setUser(identity, credential);
}

void Engine::setDelegate(Delegate* delegate) noexcept {
    d_->setDelegate(delegate);
}

Delegate* Engine::delegate() const noexcept {
    return d_->delegate();
}

void Engine::setEnvironementMetadata(const std::string& metadata) noexcept {
    d_->setEnvironementMetadata(metadata);
}

void Engine::setLocation(double latitude, double longitude) noexcept {
    d_->setLocation(latitude, longitude);
}

void Engine::startEngine(const std::string& appVersion, const std::string& appVersionShort,
                         EventLoopDelegate& loop) noexcept {
    d_->start(appVersion, appVersionShort, loop);
}

void Engine::startTests(const std::vector<TestConfig>& configs, const std::string& metadata,
                        bool skipResultsSend) noexcept {
    // Arguments are checked before state: an empty list or metadata of 65536 bytes is reported
    // even with the engine stopped.
    d_->start_tests(configs, metadata, skipResultsSend);
}

void Engine::stopTests(const std::string& reason) noexcept {
    d_->stop_tests(reason);
}

void Engine::stopEngine() noexcept {
    // With no process this returns at once and no ZeltoEventEngineStop follows.
    d_->stop();
}

bool Engine::active() const noexcept {
    return d_->active();
}

std::uint16_t Engine::errorCode() const noexcept {
    return d_->errorCode();
}

const std::string& Engine::eventName(EventType code) noexcept {
    return event::event_name(code);
}

void Engine::flushResultsQueue() noexcept {
    d_->flushResultsQueue();
}

void Engine::refreshServersPoolsList(ProtocolType protocol) noexcept {
    d_->refreshServersPoolsList(protocol);
}

void Engine::refreshServersPoolsList() noexcept {
    d_->refreshServersPoolsList(std::nullopt);
}

Info Engine::info() const noexcept {
    return Info(&d_->data().info);
}

Device Engine::device() const noexcept {
    return Device(&d_->data().device);
}

Network Engine::network() const noexcept {
    return Network(&d_->data().network);
}

std::optional<Location> Engine::location() const noexcept {
    // Must stay a reference: the view takes an address inside the optional, and a local copy would
    // die on return.
    const auto& location = d_->data().location;
    return location ? std::optional<Location>(Location(&*location)) : std::nullopt;
}

std::optional<Test> Engine::test() const noexcept {
    const auto& test = d_->data().test;
    return test ? std::optional<Test>(Test(&*test)) : std::nullopt;
}

std::optional<TestResult> Engine::lastResult() const noexcept {
    const auto& result = d_->data().lastResult;
    return result ? std::optional<TestResult>(TestResult(&*result)) : std::nullopt;
}

}  // namespace zelto
