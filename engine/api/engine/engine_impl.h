// zelto::pimpl::Engine: what zelto::Engine forwards to. It holds the engine
// data, the event manager with the engine's own handler, the host's delegate,
// the database, the engine process while the engine runs, the error code and
// the three kept coroutines (start, stop, test series).
//
// Engine process slot, who moves it:
//   empty --start()--> present, Starting
//   Starting --start task: Started--> Started
//   Starting --start task: refused, cancelled or failed--> empty, loop popped,
//            then 20100 for a refusal or a failure (not for a cancel)
//   present --stop task, after the start, the series and the process's own
//            tasks ended--> empty, loop popped, 20020
// The loop is pushed by start() and popped exactly once, by whichever of the
// start task (a failed start) and the stop task ends the process.
//
// Everything runs on the engine's loop thread. Besides the singleton behind
// zelto::Engine, tests build engines of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine/event_handler.h"
#include "engine/api/engine/no_except_delegate.h"
#include "engine/api/protocol_type.h"
#include "engine/api/test_config/test_config.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/core/engine_process/engine_process.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/web_service/database/database.h"

namespace zelto::pimpl {

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Without the stop sequence: the process's components cancel their waits
    // and go; no 20020 is emitted.
    ~Engine();

    // See zelto::Engine (engine.h) for each of these.
    void setPersistentStoragePath(const std::filesystem::path& path);
    void setUser(const std::string& identity, const std::string& credential);
    void setDelegate(zelto::Delegate* delegate);
    zelto::Delegate* delegate() const;
    void setEnvironementMetadata(const std::string& metadata);
    void setLocation(double latitude, double longitude);
    void start(const std::string& appVersion, const std::string& appVersionShort,
               zelto::EventLoopDelegate& loop);
    void start_tests(const std::vector<zelto::TestConfig>& configs, const std::string& metadata,
                     bool skipResultsSend);
    void stop_tests(const std::string& reason);
    void stop();
    bool active() const;
    std::uint16_t errorCode() const { return errorCode_; }
    void flushResultsQueue();
    void refreshServersPoolsList(std::optional<zelto::ProtocolType> protocol);

    core::EngineData& data() { return data_; }
    const core::EngineData& data() const { return data_; }
    event::EventManager& events() { return events_; }
    core::EngineProcess* process() { return process_.get(); }
    const std::optional<NoExceptDelegate>& host() const { return delegate_; }
    // No engine process and no stop running: start() would start.
    bool idle() const;
    // Used by the next start (tests point the engine at a scripted machine).
    void set_process_options(core::EngineProcessOptions options) {
        processOptions_ = std::move(options);
    }

private:
    friend class EventHandler;

    utils::async::Task<void> start_task();
    utils::async::Task<void> wait_finished_then_stop();
    utils::async::Task<void> series_task(std::vector<zelto::pimpl::TestConfig> configs,
                                         std::string metadata, bool skipResultsSend);
    // Destroys the process of a start that did not reach Started and pops
    // the loop it pushed.
    void end_failed_start();
    // Reports a refused storage path (ZeltoEventEngineCriticalErrorDatabaseCreation).
    void refuse_storage();
    void destroy_process();
    void pop_loop();

    core::EngineData data_;
    event::EventManager events_;
    EventHandler handler_;
    std::optional<NoExceptDelegate> delegate_;
    std::optional<database::Database> database_;
    // Moved out before it is destroyed, so that code resumed by its teardown
    // finds the slot empty.
    std::unique_ptr<core::EngineProcess> process_;
    std::uint16_t errorCode_ = 0;
    // The last storage path was refused while a delegate was set, so the
    // host heard of it: a start without a database then stays silent.
    bool storageRefusalHeard_ = false;
    // The database replaced a file that was moved aside: the first
    // start that reaches ZeltoEventEngineStart reports
    // ZeltoEventDatabaseErrorGeneral once.
    bool damagedStorageUnheard_ = false;
    core::EngineProcessOptions processOptions_;
    bool loopPushed_ = false;
    utils::async::Task<void> startTask_;
    utils::async::Task<void> stopTask_;
    utils::async::Task<void> seriesTask_;
};

}  // namespace zelto::pimpl
