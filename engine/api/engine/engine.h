// zelto::Engine: the measurement engine as a host drives it. One engine per
// process (getInstance); every call but getInstance belongs to the thread
// that runs the engine's event loop, the loop handed to startEngine.
//
// A host's usual order:
//   Engine& engine = Engine::getInstance();
//   engine.setPersistentStoragePath(folder / "engine.db");
//   engine.setUser(identity, credential);
//   engine.setDelegate(&delegate);            // events arrive here
//   engine.startEngine("1.2.0", "1.2", loop); // ZeltoEventEngineStart when up
//   engine.startTests({config}, "", false);   // any number of series
//   engine.stopTests("user");                 // ends the running series early
//   engine.stopEngine();                      // ZeltoEventEngineStop when down
// and then keeps running its loop until the stop event arrived.
//
// Refusals and failures arrive as events, never as return values or
// exceptions (only setPersistentStoragePath lets a file-system error out).
// While no delegate is set, events reach no one: a refusal before
// setDelegate leaves no trace, but for a refused storage path, which
// startEngine reports then.
//
// The getters return views on the engine's own records: they are read on the
// loop thread and live as long as the record they show; copy() keeps a
// snapshot (see engine/api/record/record.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine/delegate.h"
#include "engine/api/event_type.h"
#include "engine/api/export.h"
#include "engine/api/info/device.h"
#include "engine/api/info/info.h"
#include "engine/api/info/location.h"
#include "engine/api/network/network.h"
#include "engine/api/protocol_type.h"
#include "engine/api/test/test.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_result/test_result.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto {

namespace pimpl {
class Engine;
}

class ZELTO_EXPORT Engine {
public:
    // The process's engine, built on the first call (from any thread).
    static Engine& getInstance();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens (or creates) the engine database at `path`; once per process. A
    // file there that is not empty and does not read as an engine database
    // (another kind of file, a damaged one, one sealed under another key) is
    // moved aside (renamed "<path>.foreign-<UTC time>", never deleted), a new
    // database made, and that reported after the next ZeltoEventEngineStart
    // as a critical error, ZeltoEventDatabaseErrorGeneral. An empty file is
    // taken as new. Empty path, a second call or a database that cannot be
    // opened (locked, unwritable, or a file that cannot be moved):
    // ZeltoEventEngineCriticalErrorDatabaseCreation.
    void setPersistentStoragePath(const std::filesystem::path& path);
    // The identity and credential of every later web-service request; kept
    // across engine starts.
    void setUser(const std::string& identity, const std::string& credential) noexcept;
    // Installs the host's delegate in place of the previous one; null
    // removes it. A destroyed delegate is forgotten by itself.
    void setDelegate(Delegate* delegate) noexcept;
    Delegate* delegate() const noexcept;
    // Answers a running test that waits for the host's environment metadata;
    // does nothing when none waits. (The name is spelled so.)
    void setEnvironementMetadata(const std::string& metadata) noexcept;
    // The user's own position, a record apart from location(); an engine
    // start forgets it.
    void setLocation(double latitude, double longitude) noexcept;

    // Starts the engine on the calling thread with `loop` as its event loop.
    // Asynchronous: ZeltoEventEngineStart once authenticated and greeted by
    // the web service. ZeltoEventEngineAlreadyStarted when started,
    // ZeltoEventEngineCriticalErrorDatabaseCreation without a database (once
    // for a refused path: not again when the refusal reached a delegate);
    // ignored while a start or a stop runs. A start that fails (the web
    // service refuses the authentication or cannot be reached, or an internal
    // failure) arrives as ZeltoEventEngineCriticalError with errorCode()
    // 20100, once the engine is stopped again: it may be started anew from
    // the handler. A start ended by stopEngine reports only the stop.
    void startEngine(const std::string& appVersion, const std::string& appVersionShort,
                     EventLoopDelegate& loop) noexcept;
    // Runs each configuration repeat() + 1 times, in order. Needs a started
    // engine, a delegate and no series running (otherwise ignored).
    // ZeltoEventTestStartErrorNoConfigs for an empty list,
    // ZeltoEventTestStartErrorMetadataInvalid for metadata over 65535 bytes.
    void startTests(const std::vector<TestConfig>& configs, const std::string& metadata,
                    bool skipResultsSend) noexcept;
    // Interrupts the running test and ends the series (its results are
    // still assembled). `reason` is not used.
    void stopTests(const std::string& reason) noexcept;
    // Stops the engine: ZeltoEventEngineStop once everything ended. A series
    // still running is awaited: call stopTests first for a quick stop.
    void stopEngine() noexcept;

    // Started, and not yet stopped.
    bool active() const noexcept;
    // The id of the last critical error (the event that reached the host as
    // ZeltoEventEngineCriticalError); 0 when there was none.
    std::uint16_t errorCode() const noexcept;
    // The event's name, or "invalid event"; the text lives as long as the
    // process.
    const std::string& eventName(EventType code) noexcept;
    // Sends the stored results now, even while a test runs.
    void flushResultsQueue() noexcept;
    // Refreshes Info::serversPoolsList for one protocol, or for all; ignored
    // while a refresh runs.
    void refreshServersPoolsList(ProtocolType protocol) noexcept;
    void refreshServersPoolsList() noexcept;

    Info info() const noexcept;
    Device device() const noexcept;
    Network network() const noexcept;
    // The engine's current location; empty before the engine started.
    std::optional<Location> location() const noexcept;
    // The live record of the running (or last) test of a series.
    std::optional<Test> test() const noexcept;
    std::optional<TestResult> lastResult() const noexcept;

private:
    Engine();
    ~Engine();

    std::unique_ptr<pimpl::Engine> d_;
};

}  // namespace zelto
