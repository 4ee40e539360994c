#include "engine/api/engine/engine_impl.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/api/engine/delegate_hook.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace zelto::pimpl {

namespace {

constexpr std::size_t kMaxMetadataBytes = 65535;

const zelto::pimpl::TestConfig& config_data(const zelto::TestConfig& config) {
    return *static_cast<const zelto::pimpl::TestConfig*>(config.impl());
}

}  // namespace

Engine::Engine() : handler_(*this) {}

Engine::~Engine() {
    seriesTask_.release();
    stopTask_.release();
    startTask_.release();
    destroy_process();
    if (loopPushed_) {
        pop_loop();
    }
    // The host's delegate may outlive this engine: its destructor must not
    // reach back into it.
    if (delegate_) {
        delegate_->host()->d_->onDestroy = nullptr;
    }
}

void Engine::setPersistentStoragePath(const std::filesystem::path& path) {
    if (path.empty() || database_) {
        refuse_storage();
        return;
    }
    // Held from the first look at the file to the close of its database: another engine on the
    // path neither finds it half made nor sets it aside, nor sends its queue as well.
    auto lock = database::StorageLock::take(path);
    auto opened =
        lock ? database::initDatabase(*lock)
             : std::expected<database::Database, database::Error>(std::unexpect, lock.error());
    // Only a file that provably is not an engine database, or one that does
    // not read as one, is replaced: a locked, unreadable or failing one holds
    // the token and unsent results. Even then it is moved aside, never deleted:
    // one damaged byte in its header would otherwise cost every queued result.
    bool setAside = false;
    if (!opened && (opened.error().foreign_file || opened.error().damaged)) {
        const std::string what = opened.error().damaged
                                     ? "a damaged engine database (" + opened.error().message + ")"
                                     : "not an engine database";
        const auto aside = database::set_aside(*lock);
        if (aside) {
            logging::loggers::engine_process()->warn("{} is {}: moved to {}", path.string(), what,
                                                     aside->string());
            setAside = true;
            opened = database::initDatabase(*lock);
        } else {
            logging::loggers::engine_process()->error("{} is {} and cannot be moved aside: {}",
                                                      path.string(), what, aside.error());
        }
    }
    if (!opened) {
        logging::loggers::engine_process()->error("engine database {} cannot be opened: {}",
                                                  path.string(), opened.error().message);
        refuse_storage();
        return;
    }
    storageRefusalHeard_ = false;
    // Whatever the file set aside held is out of the engine's reach: the host hears of it.
    damagedStorageUnheard_ = setAside;
    database_.emplace(std::move(*opened));
}

void Engine::refuse_storage() {
    // A second path leaves the open database in place: no start hears of it.
    if (!database_) {
        // Without a delegate the event reaches no one: the start says it then.
        storageRefusalHeard_ = delegate_.has_value();
    }
    events_.emit(event::compact_index(zelto::ZeltoEventEngineCriticalErrorDatabaseCreation));
}

void Engine::setUser(const std::string& identity, const std::string& credential) {
    data_.userIdentity = identity;
    data_.userCredential = credential;
}

void Engine::setDelegate(zelto::Delegate* delegate) {
    if (delegate_) {
        delegate_->host()->d_->onDestroy = nullptr;
    }
    // A null delegate is no delegate: nothing is ever called through it.
    if (delegate == nullptr) {
        delegate_.reset();
        return;
    }
    delegate->d_->onDestroy = [this] { delegate_.reset(); };
    delegate_.emplace(delegate);
}

zelto::Delegate* Engine::delegate() const {
    return delegate_ ? delegate_->host() : nullptr;
}

void Engine::setEnvironementMetadata(const std::string& metadata) {
    if (!process_) {
        return;
    }
    auto& latch = process_->metadata_latch();
    if (latch && latch->armed()) {
        latch->resume(std::string(metadata));
    }
}

void Engine::setLocation(double latitude, double longitude) {
    zelto::pimpl::Location location;
    location.timestamp = 0;
    location.type = zelto::LocationType::User;
    location.latitude = latitude;
    location.longitude = longitude;
    data_.locationUser = location;
}

bool Engine::active() const {
    return process_ && process_->state() == core::EngineProcess::State::Started;
}

bool Engine::idle() const {
    return !process_ && !(stopTask_.valid() && !stopTask_.done());
}

void Engine::start(const std::string& appVersion, const std::string& appVersionShort,
                   zelto::EventLoopDelegate& loop) {
    if (process_) {
        if (process_->state() == core::EngineProcess::State::Started) {
            events_.emit(event::compact_index(zelto::ZeltoEventEngineAlreadyStarted));
        }
        return;
    }
    if (!database_) {
        // A refused path that a delegate heard of is not reported twice.
        if (!storageRefusalHeard_) {
            events_.emit(
                event::compact_index(zelto::ZeltoEventEngineCriticalErrorDatabaseCreation));
        }
        return;
    }
    utils::event_loop::push_event_loop(utils::event_loop::loop_stack(), &loop);
    loopPushed_ = true;
    try {
        process_ = std::make_unique<core::EngineProcess>(data_, events_, *database_, appVersion,
                                                         appVersionShort, processOptions_);
    } catch (const std::exception& error) {
        logging::loggers::engine_process()->error("engine start failed: {}", error.what());
        end_failed_start();
        events_.emit(event::compact_index(zelto::ZeltoEventEngineCriticalError));
        return;
    }
    startTask_ = start_task();
}

utils::async::Task<void> Engine::start_task() {
    auto reached = core::EngineProcess::State::StartFailed;
    bool failed = false;
    try {
        reached = co_await process_->start();
    } catch (const std::exception& error) {
        logging::loggers::engine_process()->error("engine start failed: {}", error.what());
        failed = true;
    } catch (...) {
        logging::loggers::engine_process()->error("engine start failed: unknown exception");
        failed = true;
    }
    if (!failed && reached == core::EngineProcess::State::Started) {
        events_.emit(event::compact_index(zelto::ZeltoEventEngineStart));
        // Once started: a host takes a critical error before that for a
        // failed start, and a host sets its delegate after the path.
        if (process_ && std::exchange(damagedStorageUnheard_, false)) {
            events_.emit(event::compact_index(zelto::ZeltoEventDatabaseErrorGeneral));
        }
        // The process may have gone inside the handlers of that event.
        if (process_) {
            process_->result_queue().flush(false);
        }
        co_return;
    }
    // A refused authentication reaches the host through no component's event
    // (an authentication exchange emits none), so it is reported here like an
    // exception: as a critical error, once the engine is stopped, so that the
    // host's handler may start it again. A start ended by a stop is no failure.
    const bool refused = !failed && process_ && process_->start_refused();
    const bool stopping = stopTask_.valid() && !stopTask_.done();
    end_failed_start();
    if (refused) {
        logging::loggers::engine_process()->error(
            "engine start failed: the web service refused the authentication or could not be "
            "reached");
    }
    if (failed || (refused && !stopping)) {
        events_.emit(event::compact_index(zelto::ZeltoEventEngineCriticalError));
    }
}

void Engine::destroy_process() {
    std::unique_ptr<core::EngineProcess> dying = std::move(process_);
}

void Engine::end_failed_start() {
    destroy_process();
    pop_loop();
}

void Engine::pop_loop() {
    if (std::exchange(loopPushed_, false)) {
        utils::event_loop::pop_event_loop(utils::event_loop::loop_stack());
    }
}

void Engine::stop() {
    if (!process_) {
        return;
    }
    if (stopTask_.valid() && !stopTask_.done()) {
        return;
    }
    stopTask_ = wait_finished_then_stop();
}

utils::async::Task<void> Engine::wait_finished_then_stop() {
    if (!process_) {
        co_return;
    }
    process_->cancel_for_stop();
    // The start and the series end by themselves (a host that wants a quick
    // stop stops the tests first); neither lets an exception out.
    if (startTask_.valid() && !startTask_.done()) {
        co_await startTask_;
    }
    if (seriesTask_.valid() && !seriesTask_.done()) {
        co_await seriesTask_;
    }
    if (process_) {
        try {
            co_await process_->wait_finished();
        } catch (const std::exception& error) {
            // The stop goes on: a process that cannot be stopped would leave
            // the engine unstartable for the rest of the host's life.
            logging::loggers::engine_process()->error("engine stop: {}", error.what());
        }
    }
    destroy_process();
    pop_loop();
    events_.emit(event::compact_index(zelto::ZeltoEventEngineStop));
}

void Engine::start_tests(const std::vector<zelto::TestConfig>& configs, const std::string& metadata,
                         bool skipResultsSend) {
    if (configs.empty()) {
        events_.emit(event::compact_index(zelto::ZeltoEventTestStartErrorNoConfigs));
        return;
    }
    if (metadata.size() > kMaxMetadataBytes) {
        events_.emit(event::compact_index(zelto::ZeltoEventTestStartErrorMetadataInvalid));
        return;
    }
    const bool stopping = stopTask_.valid() && !stopTask_.done();
    if (data_.info.testsActive || !active() || stopping) {
        return;
    }
    std::vector<zelto::pimpl::TestConfig> copies;
    copies.reserve(configs.size());
    for (const zelto::TestConfig& config : configs) {
        copies.push_back(config_data(config));
    }
    // A series still unwinding (this call may come from its last events)
    // frees its own frame when it ends.
    seriesTask_ = series_task(std::move(copies), metadata, skipResultsSend);
}

utils::async::Task<void> Engine::series_task(std::vector<zelto::pimpl::TestConfig> configs,
                                             std::string metadata, bool skipResultsSend) {
    if (startTask_.valid() && !startTask_.done()) {
        co_await startTask_;
    }
    if (!delegate_) {
        logging::loggers::engine_process()->warn("test series not started: no delegate");
        co_return;
    }
    if (!process_) {
        co_return;
    }
    // The views are asked of whichever delegate is installed when a step
    // needs one.
    test::ViewFactory streamViews = [this](std::uint32_t width, std::uint32_t height) {
        return delegate_ ? delegate_->createStreamViewContainer(width, height) : nullptr;
    };
    test::ViewFactory browseViews = [this](std::uint32_t width, std::uint32_t height) {
        return delegate_ ? delegate_->createBrowseViewContainer(width, height) : nullptr;
    };
    try {
        co_await process_->run_tests(configs, metadata, skipResultsSend, std::move(streamViews),
                                     std::move(browseViews));
    } catch (const std::exception& error) {
        logging::loggers::engine_process()->error("test series ended by an error: {}",
                                                  error.what());
    }
}

void Engine::stop_tests(const std::string& /*reason*/) {
    if (process_) {
        events_.emit(event::compact_index(zelto::ZeltoEventAppForceCancelTest));
    }
}

void Engine::flushResultsQueue() {
    if (process_) {
        process_->result_queue().flush(true);
    }
}

void Engine::refreshServersPoolsList(std::optional<zelto::ProtocolType> protocol) {
    if (process_) {
        process_->server_pools().refresh(protocol);
    }
}

}  // namespace zelto::pimpl
