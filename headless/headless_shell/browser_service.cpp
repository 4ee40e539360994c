/*
 * Serves the library's requests on one connection and pushes page events and frames over a second
 * one, driven by the poll loop's callbacks and by calls from the page side. Readable input on the
 * browser connection is drained, decoded and dispatched to the handlers. Answering Observe brings
 * the observer connection into being; until then, events meant for it are dropped. Queued output
 * is written when the loop reports POLLOUT, so sends are followed by a refresh of the poll mask.
 * Losing the browser connection is reported once through the disconnected handler, while losing
 * the observer only silences events.
 */
#include "browser_service.h"

#include <variant>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"

namespace headless_shell {

namespace ipc = page_probe::ipc;

BrowserService::BrowserService(PollLoop& loop, ipc::Connection browser, const ShellLog& log,
                               std::uint32_t width, std::uint32_t height, Handlers handlers)
    : loop_(loop),
      browser_(std::move(browser)),
      log_(log),
      width_(width),
      height_(height),
      handlers_(std::move(handlers)) {
    // A failed flush has already closed the connection through disconnect(), so the callback must
    // return before it touches the mask or reads.
    loop_.watch(browser_.fd(), POLLIN, [this](short revents) {
        if ((revents & POLLOUT) != 0) {
            if (!browser_.flush()) {
                disconnect("the library's Browser connection broke");
                return;
            }
            update_watch(browser_);
        }
        if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            on_browser_readable();
        }
    });
}

// The loop's callbacks capture `this`, so both watches have to be gone before the members are.
BrowserService::~BrowserService() {
    if (browser_.is_open()) {
        loop_.unwatch(browser_.fd());
    }
    if (observer_.is_open()) {
        loop_.unwatch(observer_.fd());
    }
}

// POLLIN stays in the mask throughout, but POLLOUT is asked for only while output is queued: an
// idle descriptor is nearly always writable, and the loop would spin on it.
void BrowserService::update_watch(ipc::Connection& connection) {
    if (connection.is_open()) {
        loop_.set_events(
            connection.fd(),
            static_cast<short>(POLLIN | (connection.has_pending_output() ? POLLOUT : 0)));
    }
}

void BrowserService::disconnect(const std::string& why) {
    if (disconnected_) {
        return;
    }
    // Set before anything else, so that a second failure, or a call coming back out of the handler
    // below, returns at once and the handler runs a single time.
    disconnected_ = true;
    if (!shut_down_) {
        log_.line(why);
    }
    if (browser_.is_open()) {
        // Unwatching needs the descriptor number, so it comes before the close.
        loop_.unwatch(browser_.fd());
        browser_.close();
    }
    if (handlers_.disconnected) {
        handlers_.disconnected();
    }
}

void BrowserService::on_browser_readable() {
    // Tested on each turn because handle() can end in disconnect(), which closes the connection in
    // the middle of the drain.
    while (browser_.is_open()) {
        auto received = browser_.receive();
        if (!received) {
            const ipc::ReceiveError& error = received.error();
            disconnect(error.kind == ipc::ReceiveError::Kind::kClosed
                           ? "the library closed the Browser connection"
                           : std::string(ipc::browser::kName) + ": " + error.reason);
            return;
        }
        // Success without a message ends the drain; the loop calls again at the next readable
        // event.
        if (!*received) {
            return;
        }
        handle(**received);
    }
}

void BrowserService::handle(ipc::Message& message) {
    auto request = ipc::browser::decode_request(message);
    if (!request) {
        disconnect(std::string(ipc::browser::kName) + ": " + request.error().reason);
        return;
    }
    // Copied out because the callbacks below may run after `message` is gone; they need the id to
    // match the answer to its request.
    const std::uint64_t id = message.request_id;
    if (auto* observe = std::get_if<ipc::browser::Observe>(&*request)) {
        ObserveRequest page{observe->url, observe->second_url, observe->text};
        // The handler may call this much later, when the page is ready, so the connection can have
        // broken in between.
        handlers_.observe(page, [this, id] {
            if (disconnected_) {
                return;
            }
            auto observer = ipc::answer_observe(browser_, id);
            update_watch(browser_);
            if (!observer) {
                disconnect("answering Observe: " + observer.error().message());
                return;
            }
            // A newer observer takes the place of an older one.
            if (observer_.is_open()) {
                // The old descriptor must be unwatched while observer_ still holds it, as the
                // assignment below replaces that connection.
                loop_.unwatch(observer_.fd());
            }
            observer_ = std::move(*observer);
            loop_.watch(observer_.fd(), POLLIN,
                        [this](short revents) { on_observer_event(revents); });
        });
    } else if (auto* execute = std::get_if<ipc::browser::ExecuteJavaScript>(&*request)) {
        handlers_.execute(execute->script, [this, id](std::string result) {
            send_to_browser(
                ipc::browser::encode(ipc::browser::ExecuteJavaScriptReply{std::move(result)}, id));
        });
    } else {
        // Set before the handler runs, so that the library leaving from here on is not logged as a
        // failure. The reply is queued only after the handler returns, and the blocking flush()
        // pushes it out without waiting for another turn of the loop.
        shut_down_ = true;
        handlers_.shutdown();
        send_to_browser(ipc::browser::encode(ipc::browser::ShutdownReply{}, id));
        flush();
    }
}

void BrowserService::on_observer_event(short revents) {
    if ((revents & POLLOUT) != 0) {
        // A broken observer is closed here without disconnect(), so the shell goes on serving the
        // browser connection.
        if (!observer_.flush()) {
            loop_.unwatch(observer_.fd());
            observer_.close();
            return;
        }
        update_watch(observer_);
    }
    if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        return;
    }
    // Only OnFrame's replies come this way; they need nothing done.
    while (observer_.is_open()) {
        auto received = observer_.receive();
        if (!received) {
            // The library stops listening; the Browser connection decides
            // when the shell ends.
            loop_.unwatch(observer_.fd());
            observer_.close();
            return;
        }
        if (!*received) {
            return;
        }
        // An invalid reply is only logged and reading goes on, unlike an invalid request on the
        // browser connection, which disconnects.
        if (auto reply = ipc::observer::decode_reply(**received); !reply) {
            log_.line(std::string(ipc::observer::kName) + ": " + reply.error().reason);
        }
    }
}

// Does nothing once the connection is closed, which lets a script's result arrive after a
// disconnect without harm.
void BrowserService::send_to_browser(ipc::Message message) {
    if (!browser_.is_open()) {
        return;
    }
    if (auto sent = browser_.send(std::move(message)); !sent) {
        disconnect("sending to the library: " + sent.error().message());
        return;
    }
    update_watch(browser_);
}

// Tells two failures apart: a full buffer costs only this message and keeps the connection, while
// another error closes the observer for good.
void BrowserService::send_to_observer(ipc::Message message) {
    if (!observer_.is_open()) {
        return;
    }
    if (auto sent = observer_.send(std::move(message)); !sent) {
        if (sent.error() == std::errc::no_buffer_space) {
            // The library is not reading: this message is lost, later ones
            // may go through.
            if (!dropping_) {
                dropping_ = true;
                log_.line("the library does not read its observer; messages are dropped");
            }
            return;
        }
        loop_.unwatch(observer_.fd());
        observer_.close();
        return;
    }
    // A message got through, so the next stall is logged again. Sends that go full, full, through,
    // full write two log lines, not three.
    dropping_ = false;
    update_watch(observer_);
}

// Failed writes are ignored, since nothing more can be done for a peer that is gone when the shell
// ends.
void BrowserService::flush() {
    if (browser_.is_open()) {
        (void)browser_.flush_all();
    }
    if (observer_.is_open()) {
        (void)observer_.flush_all();
    }
}

void BrowserService::browser_log(const std::string& line) {
    send_to_observer(ipc::observer::encode(ipc::observer::OnBrowserLog{line}));
}

void BrowserService::page_loaded(const PageResult& result) {
    // Set whether or not an observer is connected: page_reported() says that the load has an
    // outcome, not that the library received it.
    page_reported_ = true;
    send_to_observer(ipc::observer::encode(
        ipc::observer::OnPageLoaded{{result.loading_time, result.first_contentful_paint,
                                     result.bytes_transferred, result.status_code}}));
}

void BrowserService::page_load_failed() {
    page_reported_ = true;
    send_to_observer(ipc::observer::encode(ipc::observer::OnPageLoadError{}));
}

void BrowserService::console_message(const ConsoleMessage& message) {
    send_to_observer(ipc::observer::encode(ipc::observer::OnConsoleMessage{
        message.level, message.message, message.line, message.source}));
}

void BrowserService::page_message(const std::string& text) {
    send_to_observer(ipc::observer::encode(ipc::observer::OnJavaScriptSendMessage{text}));
}

// Gives no slot, rather than waiting, when there is no observer, the pool cannot be created or no
// buffer is free.
std::optional<FrameSlot> BrowserService::take_frame_slot() {
    if (!observer_.is_open()) {
        return std::nullopt;
    }
    if (!frames_) {
        // Created on first use, with four bytes a pixel: 800 by 600 needs 1,920,000 bytes. A
        // failure leaves frames_ empty, so the next call tries again and logs again.
        auto pool = ipc::FramePool::create(std::size_t{width_} * height_ * 4);
        if (!pool) {
            log_.line("frame buffers: " + pool.error().message());
            return std::nullopt;
        }
        frames_ = std::move(*pool);
    }
    // Comes before the search so that buffers the library has finished with can be found free.
    frames_->collect();
    const std::optional<std::size_t> index = frames_->free_buffer();
    if (!index) {
        return std::nullopt;
    }
    return FrameSlot{static_cast<int>(*index),
                     reinterpret_cast<std::uint8_t*>(frames_->pixels(*index).data())};
}

void BrowserService::send_frame(const FrameSlot& slot, std::int64_t timestamp_us) {
    // The observer may have closed since the slot was taken, so it is checked again here.
    if (!frames_ || !observer_.is_open()) {
        return;
    }
    const ipc::observer::FrameInfo info{timestamp_us, ipc::observer::PixelFormat::kBgra, width_,
                                        height_};
    // The request number advances even when the send fails, so no number is used twice. A failure
    // loses this frame but leaves the connection open.
    if (auto sent = frames_->send(static_cast<std::size_t>(slot.index), info, observer_,
                                  next_frame_request_++);
        !sent) {
        log_.line("sending a frame: " + sent.error().message());
        return;
    }
    update_watch(observer_);
}

void BrowserService::give_back_frame_slot(const FrameSlot&) {
    // A buffer not sent stays free.
}

}  // namespace headless_shell
