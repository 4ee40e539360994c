// One run of the web player page.
#include "engine/tests/web_stream/web_stream_manager.h"

#include <chrono>
#include <utility>

#include "engine/api/engine/view_container.h"
#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/browser_session.h"
#include "engine/tests/browse/browser/frame_scaler.h"
#include "engine/tests/browse/browser/session_options.h"
#include "engine/tests/common/view_release.h"
#include "engine/tests/stream/native_player_library.h"
#include "engine/tests/web_stream/event_data.h"
#include "engine/tests/web_stream/page_fillers.h"
#include "engine/tests/web_stream/player_events.h"

namespace test_manager::web_stream {

namespace {

using utils::event_loop::ResumeReason;

// A null result is logged as empty text, because a null pointer cannot be formatted as a string.
void log_engine_storage_result(void*, const char* result) {
    logging::loggers::test_manager_web_stream()->debug("engine storage get result {}",
                                                       result != nullptr ? result : "");
}

}  // namespace

// The settings, player, events and loop are kept as pointers and must outlive this object; the
// executable, page URL and script are moved in and owned.
Manager::Manager(utils::event_loop::AsyncContext* parent, std::filesystem::path executable,
                 const zelto::pimpl::TestConfigStream& settings, const test::WebPlayer& player,
                 std::string pageUrl, std::string script, PlayerEvents& events,
                 zelto::EventLoopDelegate& loop)
    : AsyncContext(parent),
      executable_(std::move(executable)),
      settings_(&settings),
      player_(&player),
      page_url_(std::move(pageUrl)),
      script_(std::move(script)),
      events_(&events),
      loop_(&loop),
      failed_(loop, this) {}

Manager::~Manager() = default;

// Runs in fixed stages: library, view, browser start, playing, shutdown. Once the session exists,
// both ways out stop the listener and wait for session.stop() before returning.
utils::async::Task<Manager::Result> Manager::run(const ViewFactory& views) {
    // The frame converter's library, if not yet open, without holding up the
    // loop.
    co_await stream::openNativePlayerLibraryOffLoop(*loop_, this);
    // An empty factory is treated like one that gives no view; both end in the error below.
    zelto::ViewContainer* view = views ? views(0, 0) : nullptr;
    // Declared before the scaler, listener and session, so it is destroyed after them and the view
    // is let go last.
    const test_manager::ViewRelease release(view);
    const zelto::ViewContainer::ImageConfig image =
        view != nullptr ? view->imageConfig() : zelto::ViewContainer::ImageConfig{};
    const browser::FrameScaler scaler(image);
    // Without a view the scaler was built from a default image config, so the null test comes
    // first. After this check the view may be dereferenced.
    if (view == nullptr || !scaler.valid()) {
        logging::loggers::test_manager_web_stream()->critical("Failed to allocate sws context");
        co_return Result{ResumeReason::Error, {}, {}};
    }

    // The listener is given the sink and the session the listener; declared in this order, each is
    // destroyed before what it was given.
    PlayerLogSink sink;
    BrowserListener listener(*loop_, *view, scaler, this, &sink, *this);
    browser::SessionOptions options = browser::defaultSessionOptions();
    options.secondUrl = player_->baseUrl.text();
    options.observeText = script_;
    browser::BrowserSession session(page_url_, page_probe::ImageConfig{image.width, image.height},
                                    std::move(options), executable_, listener, *loop_, this);

    // Waits at most maxInitMs for the start. When the time runs out the reason is Timeout, which
    // is returned unchanged as the run's status.
    const ResumeReason started = co_await utils::event_loop::wait_owned_with_timeout(
        std::chrono::milliseconds(player_->maxInitMs), session.waitStarted(), this,
        ResumeReason::Timeout);
    if (started != ResumeReason::Ok) {
        // The listener is stopped first because the loop goes on running while session.stop() is
        // awaited.
        listener.stop();
        co_await session.stop();
        // A run that did not start returns its reason with both logs empty, even if the page has
        // already sent one.
        co_return Result{started, {}, {}};
    }

    // Playing lasts until a cancel reaches the run: the page's end (0), a
    // failing page event (3), the step's interrupt (1); or until the browser
    // fails (3).
    const ResumeReason status = ended_ ? *ended_ : co_await failed_;

    listener.stop();
    co_await session.stop();
    // The sink is emptied after the session has stopped, so text logged during the shutdown can
    // still be included.
    co_return Result{status, std::exchange(page_log_, {}), sink.takeText()};
}

void Manager::cancel(ResumeReason reason) {
    // The first reason wins: when the page ends with Ok and an interrupt follows before run()
    // reads it, the status stays Ok. It is recorded before the base call, which may resume run().
    if (!ended_) {
        ended_ = reason;
    }
    AsyncContext::cancel(reason);
}

void Manager::browserFailed() {
    // Leaves ended_ unset and wakes the wait in run() directly, with Error as the awaited value.
    failed_.resume(ResumeReason::Error);
}

void Manager::handleJsAction(std::string_view text, browser::BrowserListenerBase& browser) {
    auto& log = logging::loggers::test_manager_web_stream();
    auto message = parseJsMessage(text);
    if (!message) {
        log->error("event deserialization error: {}", message.error());
        return;
    }
    // Taken for any action and before the dispatch, since handling the event may end the run,
    // which hands page_log_ to its result.
    if (message->jsLog) {
        page_log_ = std::move(*message->jsLog);
    }
    if (message->action == kSendEventAction) {
        handleJsEvent(*message);
    } else if (message->action == kSetEngineStorageAction) {
        // Refuses a missing or null value but not an empty text, which is stored and so clears the
        // earlier value.
        if (!message->engineStorage) {
            log->error("missing engineStorage in setEngineStorage action");
            return;
        }
        storeEngineStorage(*message->engineStorage);
    } else if (message->action == kGetEngineStorageAction) {
        pushEngineStorage(browser);
    }
}

void Manager::handleJsEvent(const browser::JsMessage& message) {
    if (!message.event) {
        logging::loggers::test_manager_web_stream()->error(
            "missing event value in javascript event");
        return;
    }
    // Each call is the last thing done here: the end of the run may follow.
    switch (*message.event) {
        case 36300:
            events_->onSetConfig(decodeEventData<SetConfigEvent>(message.data));
            break;
        case 36401:
            events_->onStreamInfoUpdate(decodeEventData<StreamInfo>(message.data));
            break;
        case 36410:
            events_->onProgressUpdate(decodeEventData<ProgressUpdate>(message.data));
            break;
        case 36420:
            events_->onNewSample(decodeEventData<zelto::pimpl::TestStreamSample>(message.data));
            break;
        case 36430:
            events_->onTimeBeforeNextResolution(decodeEventData<WaitEvent>(message.data));
            break;
        case 36510:
            events_->onStatsReady(decodeEventData<zelto::pimpl::TestStream>(message.data));
            break;
        default:
            // Phase and failure events arrive here with their number alone; data sent with them is
            // not read.
            events_->onEvent(*message.event);
            break;
    }
}

void Manager::storeEngineStorage(std::string_view value) {
    // Copies the text, because the view points into a message that is gone once handleJsAction
    // returns.
    engine_storage_ = value;
    logging::loggers::test_manager_web_stream()->debug("stored value {}", engine_storage_);
}

void Manager::pushEngineStorage(browser::BrowserListenerBase& browser) {
    // A page may ask at any rate: only the scripts the browser has not run yet
    // are kept.
    storage_scripts_.remove_if([](const std::unique_ptr<EngineStorageScript>& posted) {
        // Pairs with the release store at the end of runEngineStorageScript: once done reads true,
        // the browser's side has finished with the object and it can be freed.
        return posted->done.load(std::memory_order_acquire);
    });
    // On the heap because the posted task holds its bare address; moving the pointer into the list
    // leaves the object where it is.
    auto posted = std::make_unique<EngineStorageScript>();
    // Escaping comes before filling, so the template's own quotes stay intact: the value {"a":1}
    // goes in as {\"a\":1}.
    posted->script =
        fillJsonPlaceholder(player_->engineStorageScript, escapeJsString(engine_storage_));
    posted->browser = &browser;
    // The task may run before the next line, which does no harm: the object is complete, and a
    // finished one is removed at the next request. If posting fails, no task will use the script
    // and it is freed on return.
    if (browser.post_task(page_probe::Function<>{&runEngineStorageScript, posted.get()})) {
        storage_scripts_.push_back(std::move(posted));
    }
}

// The task posted by pushEngineStorage; it borrows the script, which the Manager's list owns.
void runEngineStorageScript(void* script) {
    auto* posted = static_cast<EngineStorageScript*>(script);
    logging::loggers::test_manager_web_stream()->debug("executing engine storage script: {}",
                                                       posted->script);
    page_probe::Browser* browser = posted->browser->browser();
    // The browser may be gone by the time the task runs. The script is then skipped, but done is
    // still set so that the entry can be removed.
    if (browser != nullptr) {
        // The library copies the script into its request before returning.
        browser->execute_javascript(
            posted->script.c_str(),
            page_probe::Function<const char*>{&log_engine_storage_result, nullptr});
    }
    // Last: the engine loop may free the script from now on.
    posted->done.store(true, std::memory_order_release);
}

}  // namespace test_manager::web_stream
