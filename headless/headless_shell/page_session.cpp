/*
 * Drives one browser tab over DevTools as a chain of asynchronous calls: the target is created,
 * then attached to, then subscribed to, and the navigation follows once the library asks for it.
 * Each step starts in the reply handler of the one before, so target_, session_ and tracker_ are
 * filled in that order, and page events are dropped until they are set. Events then fan out to the
 * load tracker, the PageEvents receiver, the frame decoder or the request interception. Several of
 * these paths may ask for the screencast, and a flag keeps it to one start.
 */
#include "page_session.h"

#include <cmath>
#include <memory>

#include "engine/runtime/utils/base64.h"
#include "json_fields.h"

namespace headless_shell {

PageSession::PageSession(PollLoop& loop, DevtoolsConnection& devtools, PageEvents& events,
                         const ShellLog& log, Screencast screencast)
    : loop_(loop), devtools_(devtools), events_(events), log_(log), screencast_(screencast) {}

// The timer's callback holds `this` and touches tracker_, and the loop can outlive the session, so
// a timer left pending would fire into a destroyed object.
PageSession::~PageSession() {
    if (paint_timer_) {
        loop_.cancel_timer(*paint_timer_);
    }
}

// Commands go out back to back without waiting for each other, and their replies share one
// counter. With three commands of which the second is refused, `left` goes 3, 2, 1, 0 and `done`
// gets the second's error at the third reply.
void PageSession::call_all(std::vector<std::pair<const char*, Json>> commands,
                           std::function<void(const std::string& error)> done) {
    // With no commands no reply would ever come to run `done`. observe() gets here when there is
    // neither a text nor a second URL, and then `done` runs before call_all() returns.
    if (commands.empty()) {
        done({});
        return;
    }
    struct Pending {
        std::size_t left;
        std::string error;  // the first one
        std::function<void(const std::string&)> done;
    };
    // Shared by the reply handlers, as they run after this function has returned and its locals
    // are gone.
    auto pending = std::make_shared<Pending>(Pending{commands.size(), {}, std::move(done)});
    for (auto& [method, params] : commands) {
        // The handler keeps `method` as a bare pointer, so callers must pass string literals or
        // other text that outlives the reply.
        devtools_.call(method, std::move(params), session_,
                       [pending, method](const Json&, const std::string* error) {
                           if (error != nullptr && pending->error.empty()) {
                               pending->error = std::string(method) + ": " + *error;
                           }
                           // Failed replies count too, otherwise one refused command would leave
                           // `done` waiting forever.
                           if (--pending->left == 0) {
                               pending->done(pending->error);
                           }
                       });
    }
}

void PageSession::prepare(std::uint32_t width, std::uint32_t height,
                          std::function<void(const std::string& error)> done) {
    // Kept for the whole session: the viewport, the screencast limits and the size frames are
    // decoded to must agree.
    width_ = width;
    height_ = height;
    devtools_.call("Target.createTarget", {{"url", "about:blank"}}, {},
                   [this, done](const Json& result, const std::string* error) {
                       if (error != nullptr) {
                           done("Target.createTarget: " + *error);
                           return;
                       }
                       // This id is also compared with the frameId of events, to tell the page's
                       // main frame from its child frames.
                       target_ = text_field(result, "targetId");
                       attach(done);
                   });
}

// With `flatten`, messages of the page travel on the same connection marked with a session id,
// which is why later calls pass session_ and on_event() compares it.
void PageSession::attach(std::function<void(const std::string& error)> done) {
    devtools_.call("Target.attachToTarget", {{"targetId", target_}, {"flatten", true}}, {},
                   [this, done](const Json& result, const std::string* error) {
                       if (error != nullptr) {
                           done("Target.attachToTarget: " + *error);
                           return;
                       }
                       session_ = text_field(result, "sessionId");
                       // Must exist before subscribe() enables the domains, because on_event()
                       // drops whatever arrives while there is no tracker.
                       tracker_.emplace(target_, tracker_callbacks());
                       subscribe(done);
                   });
}

// Runs while the page is still blank, so the events of the real load find every domain enabled.
void PageSession::subscribe(std::function<void(const std::string& error)> done) {
    std::vector<std::pair<const char*, Json>> commands{
        {"Page.enable", Json::object()},
        {"Page.setLifecycleEventsEnabled", {{"enabled", true}}},
        {"Network.enable", Json::object()},
        {"Runtime.enable", Json::object()},
        {"Log.enable", Json::object()},
        // The page's viewport is the window: chromium's headless window
        // keeps room for browser controls otherwise.
        {"Emulation.setDeviceMetricsOverride",
         {{"width", width_}, {"height", height_}, {"deviceScaleFactor", 1}, {"mobile", false}}},
        {"Runtime.addBinding", {{"name", kPageBinding}}}};
    call_all(std::move(commands), [this, done = std::move(done)](const std::string& error) {
        // Only a fully subscribed page starts early frames; the outcome is passed to `done` either
        // way.
        if (error.empty() && screencast_ == Screencast::kFromStart) {
            start_screencast();
        }
        done(error);
    });
}

// Called at first paint, after a load result and after a refused navigation, in whatever order
// these come; calls after the first do nothing.
void PageSession::start_screencast() {
    if (screencast_started_ || screencast_ == Screencast::kOff) {
        return;
    }
    // Set before the reply arrives, so two calls in quick succession send one command. A refused
    // start is logged and not repeated.
    screencast_started_ = true;
    devtools_.call("Page.startScreencast",
                   {{"format", "jpeg"},
                    {"quality", 80},
                    {"maxWidth", width_},
                    {"maxHeight", height_},
                    {"everyNthFrame", 1}},
                   session_, [this](const Json&, const std::string* error) {
                       if (error != nullptr) {
                           log_.line("Page.startScreencast: " + *error);
                       }
                   });
}

PageLoadTracker::Callbacks PageSession::tracker_callbacks() {
    return PageLoadTracker::Callbacks{
        .loaded =
            [this](const PageResult& result) {
                // The result goes out before capturing begins, so a page that never painted still
                // gets its frames, but only after its load was reported.
                events_.page_loaded(result);
                start_screencast();
            },
        .failed =
            [this](const std::string& why) {
                log_.line("page load failed: " + why);
                events_.page_load_failed();
                start_screencast();
            },
        .wait_for_paint =
            [this](const std::string& loader) {
                // At most one paint wait is pending: a new load's wait replaces the old one.
                if (paint_timer_) {
                    loop_.cancel_timer(*paint_timer_);
                }
                // The loader id travels with the timer so that the tracker is told which load the
                // wait belonged to.
                paint_timer_ = loop_.add_timer(kPaintWait, [this, loader] {
                    // Cleared before the tracker is called: the id is spent, and if the tracker
                    // asked for another wait, clearing afterwards would lose the new timer's id.
                    paint_timer_.reset();
                    tracker_->paint_wait_over(loader);
                });
            },
    };
}

void PageSession::observe(const ObserveRequest& request, std::function<void()> ready) {
    if (observed_) {
        // The library asks once; a second ask gets its answer, not a second
        // load.
        ready();
        return;
    }
    // Also opens the first-paint check in on_event(), so paints before this call do not start the
    // screencast.
    observed_ = true;
    std::string target = request.url;
    if (!request.second_url.empty() && request.second_url != request.url) {
        // A parsed data: page is stored in substitute_ and the navigation target becomes the
        // second URL. A set substitute_ is what turns on the interception below.
        if (auto page = parse_data_url(request.url)) {
            substitute_ = std::move(*page);
            target = request.second_url;
        } else {
            log_.line("a second URL is used with data: pages only; loading the page itself");
        }
    }

    std::vector<std::pair<const char*, Json>> commands;
    // The script applies only to documents created after it is registered, so this has to be
    // answered before navigate() is called.
    if (!request.text.empty()) {
        commands.emplace_back("Page.addScriptToEvaluateOnNewDocument",
                              Json{{"source", request.text}});
    }
    if (substitute_) {
        // Document requests wait for us; the first of the page's frame is
        // answered with the page (on_request_paused).
        commands.emplace_back("Fetch.enable",
                              Json{{"patterns", Json::array({{{"urlPattern", "*"},
                                                              {"resourceType", "Document"},
                                                              {"requestStage", "Request"}}})}});
    }
    // The order in the handler matters: `ready` answers the library before the tracker starts and
    // the navigation can produce results. An error here is only logged, and the page is loaded all
    // the same.
    call_all(std::move(commands),
             [this, target, ready = std::move(ready)](const std::string& error) {
                 if (!error.empty()) {
                     log_.line("preparing the page: " + error);
                 }
                 ready();
                 tracker_->start();
                 navigate(target);
             });
}

// There are three outcomes: the call is refused, the reply succeeds but carries an errorText, or
// it succeeds without one and the load is followed through events.
void PageSession::navigate(const std::string& url) {
    devtools_.call("Page.navigate", {{"url", url}}, session_,
                   [this](const Json& result, const std::string* error) {
                       if (error != nullptr) {
                           // Chromium refused the URL itself: nothing loads.
                           log_.line("page load failed: " + *error);
                           // Reported directly rather than through the tracker, since no load
                           // began that it could follow.
                           events_.page_load_failed();
                           start_screencast();
                           return;
                       }
                       // A network failure comes in a successful reply. The loader id goes along
                       // so the tracker can match it to the load.
                       if (const std::string text = text_field(result, "errorText");
                           !text.empty()) {
                           tracker_->navigation_failed(text_field(result, "loaderId"), text);
                       }
                   });
}

// `done` gets an empty string when the call fails or the script throws, the same as for an
// undefined result; only the log tells them apart.
void PageSession::evaluate(const std::string& script, std::function<void(std::string)> done) {
    devtools_.call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, session_,
                   [this, done = std::move(done)](const Json& result, const std::string* error) {
                       if (error != nullptr) {
                           log_.line("script failed: " + *error);
                           done({});
                           return;
                       }
                       std::string exception;
                       std::string text = script_result_text(result, &exception);
                       if (!exception.empty()) {
                           log_.line("script threw: " + exception);
                       }
                       done(std::move(text));
                   });
}

void PageSession::on_event(std::string_view method, const Json& params, std::string_view session) {
    // These events come from the browser, not from the page's session, so they are matched by the
    // ids in their parameters before the session filter below.
    if (method == "Target.detachedFromTarget" || method == "Target.targetCrashed") {
        if (text_field(params, "sessionId") == session_ ||
            text_field(params, "targetId") == target_) {
            log_.line("the page went away: " + std::string(method));
        }
        return;
    }
    if (session_.empty() || session != session_ || !tracker_) {
        return;
    }
    if (method == "Page.screencastFrame") {
        on_frame(params);
    } else if (method == "Network.requestWillBeSent") {
        tracker_->request_sent(text_field(params, "requestId"), text_field(params, "loaderId"),
                               text_field(params, "frameId"), text_field(params, "type"),
                               number_field(params, "timestamp"),
                               text_field(field(params, "request"), "url"));
    } else if (method == "Network.responseReceived") {
        tracker_->response_received(
            text_field(params, "requestId"),
            static_cast<int>(integer_field(field(params, "response"), "status")));
    } else if (method == "Network.loadingFinished") {
        tracker_->request_finished(text_field(params, "requestId"),
                                   integer_field(params, "encodedDataLength"));
    } else if (method == "Network.loadingFailed") {
        tracker_->request_failed(text_field(params, "requestId"), text_field(params, "errorText"),
                                 bool_field(params, "canceled"));
    } else if (method == "Page.lifecycleEvent") {
        const std::string frame = text_field(params, "frameId");
        const std::string name = text_field(params, "name");
        tracker_->lifecycle(frame, text_field(params, "loaderId"), name,
                            number_field(params, "timestamp"));
        // Comes after the tracker call, so the paint's time is recorded before capturing can slow
        // the page. Child frames are left out by the frame comparison, and the second of the two
        // paint names finds the screencast already started.
        if (observed_ && frame == target_ &&
            (name == "firstPaint" || name == "firstContentfulPaint")) {
            start_screencast();
        }
    } else if (method == "Runtime.consoleAPICalled") {
        events_.console_message(console_api_message(params));
    } else if (method == "Runtime.exceptionThrown") {
        events_.console_message(exception_message(params));
    } else if (method == "Log.entryAdded") {
        events_.console_message(log_entry_message(params));
    } else if (method == "Runtime.bindingCalled") {
        // Other bindings may exist in the page; only calls of ours are passed on.
        if (text_field(params, "name") == kPageBinding) {
            events_.page_message(text_field(params, "payload"));
        }
    } else if (method == "Fetch.requestPaused") {
        on_request_paused(params);
    } else if (method == "Inspector.targetCrashed") {
        log_.line("the page's renderer crashed");
        events_.page_load_failed();
    }
}

// The sessionId in these parameters is the screencast's own and is sent back unchanged; it is not
// session_. The acknowledgement precedes every early return, so a dropped frame does not stop the
// stream.
void PageSession::on_frame(const Json& params) {
    // Chromium captures the next frame once this one is acknowledged; the
    // decode runs meanwhile.
    devtools_.call("Page.screencastFrameAck", {{"sessionId", field(params, "sessionId")}},
                   session_);
    const std::optional<std::string> jpeg = utils::base64_decode(text_field(params, "data"));
    if (!jpeg) {
        log_.line("a screencast frame is not Base64");
        return;
    }
    // Taken only after the Base64 check, so a malformed frame uses no buffer. From here on each
    // path must either send the slot or give it back.
    const std::optional<FrameSlot> slot = events_.take_frame_slot();
    if (!slot) {
        return;  // every buffer is with the library
    }
    // The span only views the bytes of `jpeg`, which must stay alive through the call; the pixels
    // are written straight into the slot.
    const auto decoded = decoder_.decode(
        std::span(reinterpret_cast<const std::uint8_t*>(jpeg->data()), jpeg->size()), width_,
        height_, slot->pixels);
    if (!decoded) {
        log_.line("a screencast frame failed to decode: " + decoded.error());
        events_.give_back_frame_slot(*slot);
        return;
    }
    const double seconds = number_field(field(params, "metadata"), "timestamp");
    // Seconds become whole microseconds: 1.5 gives 1500000. Rounding avoids losing a microsecond
    // when the product lands just below a whole number.
    events_.send_frame(*slot, std::llround(seconds * 1e6));
}

// A paused request hangs until it is answered, so each one is either fulfilled or continued.
void PageSession::on_request_paused(const Json& params) {
    const std::string request = text_field(params, "requestId");
    // Documents of child frames are paused by the same pattern, but fail the frame comparison and
    // go on to the network.
    if (substitute_ && text_field(params, "frameId") == target_ &&
        text_field(params, "resourceType") == "Document") {
        // Chromium reads the body by this type, so the type given in the data: URL has to be
        // carried over.
        Json headers =
            Json::array({{{"name", "Content-Type"}, {"value", substitute_->media_type}}});
        devtools_.call("Fetch.fulfillRequest",
                       {{"requestId", request},
                        {"responseCode", 200},
                        {"responseHeaders", std::move(headers)},
                        {"body", utils::base64_encode(substitute_->body)}},
                       session_);
        // The page is served once: later navigations of the main frame load normally. Requests
        // paused before the disable takes effect find substitute_ empty and are continued.
        substitute_.reset();
        devtools_.call("Fetch.disable", Json::object(), session_);
        return;
    }
    devtools_.call("Fetch.continueRequest", {{"requestId", request}}, session_);
}

}  // namespace headless_shell
