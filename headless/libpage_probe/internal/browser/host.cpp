// The host: launching the child, the connections to it, frames lent to the
// listener, and the end of a browser.
#include "headless/libpage_probe/internal/browser/host.h"

#include <fmt/format.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>

#include "headless/libpage_probe/internal/browser/child_switches.h"
#include "headless/libpage_probe/internal/browser/log.h"
#include "headless/libpage_probe/internal/browser/temporary_folders.h"
#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"

namespace page_probe::pimpl {

namespace {

namespace browser_ipc = ipc::browser;
namespace observer_ipc = ipc::observer;

// The descriptor number of the Browser connection in the child.
constexpr int kChildChannelFd = 3;
// Messages read from one connection before the loop looks at the others.
constexpr int kMessagesPerWake = 64;

// Microseconds to milliseconds, 1500 to 1.5. The two extreme values stand for infinity and must
// not come out as large finite times.
double milliseconds(std::int64_t microseconds) {
    if (microseconds == std::numeric_limits<std::int64_t>::max()) {
        return std::numeric_limits<double>::infinity();
    }
    if (microseconds == std::numeric_limits<std::int64_t>::min()) {
        return -std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(microseconds) / 1000.0;
}

// Joins lambdas into one visitor for std::visit, which calls the one matching the message's type.
// A message type without a handler does not compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

Browser::Browser(BrowserListener& listener, const ImageConfig& image_config)
    : listener_(listener), image_config_(image_config) {}

std::expected<std::unique_ptr<Browser>, BrowserErrorCode> Browser::launch(
    const std::string& executable_path, const char* page_url, const ImageConfig& image_config,
    BrowserListener& listener, const BrowserOptions& options) {
    // The host exists from the start, so each early return below runs its destructor, which copes
    // with a child that was never started: waiting for it returns true at once.
    std::unique_ptr<Browser> host(new Browser(listener, image_config));
    if (!host->loop_.valid()) {
        internal::log_error("The library thread's loop cannot be made.");
        return std::unexpected(BrowserErrorCode::LaunchFailed);
    }
    // The first end stays here and the second goes to the child.
    auto ends = ipc::Connection::socket_pair();
    if (!ends) {
        internal::log_error(fmt::format("No channel to the child: {}", ends.error().message()));
        return std::unexpected(BrowserErrorCode::LaunchFailed);
    }

    std::vector<std::string> arguments{executable_path};
    for (std::string& argument : internal::child_switches(image_config, options, kChildChannelFd)) {
        arguments.push_back(std::move(argument));
    }
    if (internal::info_logging_on()) {
        internal::log_info(fmt::format("Starting {}", fmt::join(arguments, " ")));
    }
    auto folder = internal::LaunchFolder::create();
    if (!folder) {
        internal::log_error(fmt::format("No temporary folder for {}: {}", executable_path,
                                        folder.error().message()));
        return std::unexpected(BrowserErrorCode::LaunchFailed);
    }
    host->folder_ = std::move(*folder);
    auto child = internal::ChildProcess::spawn(
        arguments, internal::environment_with_tmpdir(host->folder_.path()), ends->second.get(),
        kChildChannelFd);
    if (!child) {
        internal::log_error(
            fmt::format("{} did not start: {}", executable_path, child.error().message()));
        return std::unexpected(BrowserErrorCode::LaunchFailed);
    }
    host->child_ = std::move(*child);
    // The child has its own copy by now. While this one stayed open, the channel would not read as
    // closed when the child ends.
    ends->second.reset();

    // The connection is moved into the host before it is watched, because the watch keeps a
    // reference to it.
    host->browser_ = ipc::Connection(std::move(ends->first));
    host->watch_connection(host->browser_, &Browser::on_browser_message);
    // Without a pidfd the child's end shows only as the closing of its connection.
    if (host->child_.pidfd() >= 0) {
        host->loop_.watch(host->child_.pidfd(), POLLIN,
                          [raw = host.get()](short) { raw->on_child_ended(); });
    }

    // Without a second URL the first serves for both. The request goes out now, but its reply is
    // read only once the loop runs.
    const std::string url = page_url;
    const std::string second_url = options.second_url != nullptr ? options.second_url : url;
    host->observe(url, second_url, options.observe_text != nullptr ? options.observe_text : "");
    return host;
}

Browser::~Browser() {
    // A child waiting on its connections sees them close and ends by itself.
    frames_.clear();
    close_observer();
    close_browser(false);
    // Each round waits up to a second. A child still there is killed, and the next round reaps it.
    while (!child_.wait_for_exit(std::chrono::seconds(1))) {
        internal::log_error(
            fmt::format("The browser process {} did not end; killing it.", child_.pid()));
        child_.kill();
    }
}

void Browser::run() {
    loop_.run();
}

// The work is only posted, so the state below is touched from within the loop. A second stop finds
// shutdown_sent_ set and does nothing.
void Browser::stop() {
    loop_.post([this] {
        if (shutdown_sent_) {
            return;
        }
        // With no connection there is no reply to wait for, so the loop quits directly.
        if (!browser_.is_open()) {
            loop_.quit();
            return;
        }
        shutdown_sent_ = true;
        // The entry is made before the send: a failed send clears pending_ through close_browser,
        // and an entry added after that would stay behind.
        const std::uint64_t id = next_request_id_++;
        pending_[id] = PendingReply{browser_ipc::kShutdown, {}};
        send(browser_, browser_ipc::encode(browser_ipc::Shutdown{}, id), "Sending pipe error");
        // A child that neither answers nor closes its connections must not
        // hold `run` for ever: the destructor then closes them and kills it.
        loop_.post_delayed(
            [this] {
                // The loop may have quit by the time this task comes up; then there is nothing to
                // report.
                if (!loop_.has_quit()) {
                    internal::log_error(fmt::format(
                        "The browser process {} did not answer Shutdown.", child_.pid()));
                    loop_.quit();
                }
            },
            kShutdownAnswerLimit);
    });
}

// The function and its user_data pointer are copied, not what the pointer refers to, which must
// live until the task has run.
void Browser::post_task(Function<> task) {
    loop_.post([task] { task.fn(task.user_data); });
}

void Browser::post_delayed_task(Function<> task, std::uint64_t delay_ms) {
    constexpr std::uint64_t kLongest = std::numeric_limits<std::int64_t>::max();
    // A delay above 9223372036854775 ms would overflow when turned into microseconds, so it
    // becomes the longest one that fits. An ordinary 1500 ms gives 1500000.
    const std::uint64_t delay_us = delay_ms > kLongest / 1000 ? kLongest : delay_ms * 1000;
    loop_.post_delayed([task] { task.fn(task.user_data); },
                       std::chrono::microseconds(static_cast<std::int64_t>(delay_us)));
}

// on_result is called from on_browser_message when the reply arrives. It is not called when the
// connection is closed already or closes before the reply, since close_browser drops the waiting
// entries.
void Browser::execute_javascript(const char* script, Function<const char*> on_result) {
    if (!browser_.is_open()) {
        return;
    }
    const std::uint64_t id = next_request_id_++;
    pending_[id] = PendingReply{browser_ipc::kExecuteJavaScript, on_result};
    send(browser_, browser_ipc::encode(browser_ipc::ExecuteJavaScript{script}, id),
         "Sending pipe error");
}

// The reply brings the observer connection, over which frames and page events then arrive. No
// callback is stored, because on_browser_message handles this reply itself.
void Browser::observe(const std::string& url, const std::string& second_url,
                      const std::string& text) {
    const std::uint64_t id = next_request_id_++;
    pending_[id] = PendingReply{browser_ipc::kObserve, {}};
    send(browser_, browser_ipc::encode(browser_ipc::Observe{url, second_url, text}, id),
         "Sending pipe error");
}

// A failed send closes the connection. Losing the Browser connection also ends the run, losing the
// observer does not. Callers must not count on the connection being open afterwards.
void Browser::send(ipc::Connection& connection, ipc::Message message, const char* failure) {
    auto sent = connection.send(std::move(message));
    if (!sent) {
        internal::log_error(fmt::format("{}: {}", failure, sent.error().message()));
        if (&connection == &browser_) {
            close_browser(true);
        } else {
            close_observer();
        }
        return;
    }
    // What did not fit in the socket waits for POLLOUT. It is asked for only while output is
    // pending, since a socket with room is always writable and would keep waking the loop.
    if (connection.has_pending_output()) {
        loop_.set_events(connection.fd(), POLLIN | POLLOUT);
    }
}

// The callback keeps a reference to `connection`, so it must be a member of the host and not a
// local variable.
void Browser::watch_connection(ipc::Connection& connection,
                               void (Browser::*on_message)(ipc::Message)) {
    const bool is_browser = &connection == &browser_;
    loop_.watch(
        connection.fd(), POLLIN, [this, &connection, on_message, is_browser](short revents) {
            const std::string_view name = is_browser ? browser_ipc::kName : observer_ipc::kName;
            const auto close = [&] { is_browser ? close_browser(true) : close_observer(); };
            if ((revents & POLLOUT) != 0) {
                if (auto flushed = connection.flush(); !flushed) {
                    internal::log_error(
                        fmt::format("Sending on {} failed: {}", name, flushed.error().message()));
                    close();
                    return;
                }
                // All is written, so the wake-ups for writing end here.
                if (!connection.has_pending_output()) {
                    loop_.set_events(connection.fd(), POLLIN);
                }
            }
            // A hang-up or error goes on to receive() as well, which hands over what has already
            // arrived and then reports the close.
            if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                return;
            }
            // A handler may close the connection, so that is checked before each further message.
            for (int i = 0; i < kMessagesPerWake && connection.is_open(); ++i) {
                auto received = connection.receive();
                if (!received) {
                    const ipc::ReceiveError& error = received.error();
                    if (error.kind == ipc::ReceiveError::Kind::kBadMessage) {
                        internal::log_error(
                            fmt::format("Bad message on {}: {}", name, error.reason));
                    } else if (is_browser && !shutdown_sent_) {
                        // After Shutdown the child is expected to close, so this is logged only
                        // before it. The observer's closing is not logged at all.
                        internal::log_error(fmt::format("{} closed: {}", name, error.reason));
                    }
                    // The child went away: the events it sent before still
                    // count, though this wake served the Browser connection
                    // first and no other comes once the run has ended.
                    if (is_browser && error.kind == ipc::ReceiveError::Kind::kClosed) {
                        deliver_observed();
                    }
                    close();
                    return;
                }
                // Nothing complete is waiting; the next wake carries on.
                if (!*received) {
                    return;
                }
                (this->*on_message)(std::move(**received));
            }
        });
}

void Browser::on_child_ended() {
    // A pidfd stays readable after the end and would wake the loop again and again.
    loop_.unwatch(child_.pidfd());
    // What the child sent before it ended still counts (the Shutdown reply).
    deliver_observed();
    // The observer's messages went first because a Shutdown reply found here quits the loop, after
    // which none would be delivered. A handler may also close the connection, hence both
    // conditions.
    while (browser_.is_open() && !loop_.has_quit()) {
        auto received = browser_.receive();
        if (!received || !*received) {
            break;
        }
        on_browser_message(std::move(**received));
    }
    // No Shutdown reply was among the messages, so the run is ended here. The pid in the log line
    // is still known because the child is reaped only in the destructor.
    if (!loop_.has_quit()) {
        if (!shutdown_sent_) {
            internal::log_error(fmt::format("The browser process {} ended.", child_.pid()));
        }
        close_browser(true);
    }
}

// Hands over what has already arrived without waiting for more. On a receive error it just stops
// and leaves the closing to its callers or the connection's watch.
void Browser::deliver_observed() {
    while (observer_.is_open() && !loop_.has_quit()) {
        auto received = observer_.receive();
        if (!received || !*received) {
            return;
        }
        on_observer_message(std::move(**received));
    }
}

// May be called repeatedly. The watch goes before the close, while the descriptor number still
// belongs to this connection. `quit` is false in the destructor, where no loop is running any
// more.
void Browser::close_browser(bool quit) {
    if (browser_.is_open()) {
        loop_.unwatch(browser_.fd());
        browser_.close();
    }
    // Their answers can no longer come.
    pending_.clear();
    if (quit) {
        loop_.quit();
    }
}

void Browser::close_observer() {
    if (observer_.is_open()) {
        loop_.unwatch(observer_.fd());
        observer_.close();
    }
}

void Browser::on_browser_message(ipc::Message message) {
    const std::uint64_t id = message.request_id;
    const std::uint32_t ordinal = message.ordinal;
    auto reply = browser_ipc::decode_reply(message);
    auto pending = pending_.find(id);
    // The id alone is not enough: a script result that carries the id of the Observe request is
    // refused too. Either mismatch is treated like an unreadable message and ends the run.
    if (reply && (pending == pending_.end() || pending->second.ordinal != ordinal)) {
        reply = std::unexpected(ipc::Invalid{fmt::format("reply {} answers no request", id)});
    }
    if (!reply) {
        internal::log_error(
            fmt::format("Bad message on {}: {}", browser_ipc::kName, reply.error().reason));
        close_browser(true);
        return;
    }
    // Copied and erased before any callback runs. A callback may call execute_javascript, which
    // adds to pending_, or whose failed send clears it, and the iterator would then be invalid.
    const PendingReply answered = pending->second;
    pending_.erase(pending);
    std::visit(Overloaded{
                   [&](browser_ipc::ObserveReply& observe) {
                       // An earlier observer is unwatched and closed before its place is taken.
                       // The listener hears that the browser is ready only once the new connection
                       // is watched.
                       close_observer();
                       observer_ = ipc::Connection(std::move(observe.observer));
                       watch_connection(observer_, &Browser::on_observer_message);
                       listener_.on_browser_ready();
                   },
                   [&](browser_ipc::ExecuteJavaScriptReply& result) {
                       // The string lives only for the length of this call; a callback that needs
                       // it longer must copy it.
                       answered.on_result.fn(answered.on_result.user_data, result.result.c_str());
                   },
                   [&](browser_ipc::ShutdownReply&) { loop_.quit(); },
               },
               *reply);
}

// An unreadable message closes only this connection; the Browser connection and the run go on.
// Strings passed to the listener below belong to the decoded message and are valid only during
// each call.
void Browser::on_observer_message(ipc::Message message) {
    const std::uint64_t id = message.request_id;
    auto request = observer_ipc::decode_request(message);
    if (!request) {
        internal::log_error(
            fmt::format("Bad message on {}: {}", observer_ipc::kName, request.error().reason));
        close_observer();
        return;
    }
    std::visit(
        Overloaded{
            [&](observer_ipc::OnFrame& frame) { on_frame(std::move(frame), id); },
            [&](observer_ipc::OnPageLoaded& loaded) {
                const observer_ipc::PageResult& r = loaded.result;
                listener_.on_page_loaded(PageResult{r.loading_time, r.first_contentful_paint,
                                                    r.bytes_transferred, r.status_code});
            },
            [&](observer_ipc::OnPageLoadError&) {
                listener_.on_page_load_error(
                    Error<PageLoadErrorCode>(PageLoadErrorCode::LoadFailed));
            },
            [&](observer_ipc::OnKeyValues& values) {
                // One call per pair, in the order of the message.
                for (const auto& [key, value] : values.values) {
                    listener_.on_key_values(key.c_str(), value.c_str());
                }
            },
            [&](observer_ipc::OnConsoleMessage& console) {
                listener_.on_console_message(console.level, console.message.c_str(), console.line,
                                             console.source.c_str());
            },
            [&](observer_ipc::OnJavaScriptSendMessage& sent) {
                listener_.on_javascript_send_message(sent.message.c_str());
            },
            [&](observer_ipc::OnBrowserLog& log) { listener_.on_browser_log(log.line.c_str()); },
        },
        *request);
}

void Browser::on_frame(observer_ipc::OnFrame frame, std::uint64_t request_id) {
    // A region that can shrink would fault the listener's reads; one smaller
    // than the frame or the window would let it read past its end. Such a
    // frame is dropped unanswered; closing its callbacks frees the buffer.
    const int region = frame.region.get();
    if (!ipc::has_seals(region, ipc::kSizeSeals)) {
        internal::log_error(
            "Shared memory mapping failed. The region is not sealed against resizing.");
        return;
    }
    auto size = ipc::file_size(region);
    // The larger of the frame's own size and the window at 4 bytes a pixel: a 1280x720 window
    // needs at least 3686400 bytes. Widening the first factor makes the whole product 64-bit.
    const std::uint64_t needed =
        std::max(observer_ipc::frame_bytes(frame.info),
                 std::uint64_t{image_config_.width} * image_config_.height * 4);
    if (!size || *size < needed) {
        internal::log_error(
            fmt::format("Shared memory size was less than expected. {} bytes for a {}x{} frame in "
                        "a {}x{} window.",
                        size ? *size : 0, frame.info.coded_width, frame.info.coded_height,
                        image_config_.width, image_config_.height));
        return;
    }
    // The whole region is mapped, not just `needed` bytes, so that the next descriptor of this
    // buffer matches the same entry by size.
    auto mapping = mappings_.acquire(region, *size);
    if (!mapping) {
        internal::log_error(
            fmt::format("Shared memory mapping failed. {}", mapping.error().message()));
        return;
    }
    // The holder carries what the release needs: the host, the counted mapping and the connection
    // on which Done is sent. Its address serves both as the key in frames_ and as the listener's
    // user_data.
    auto holder = std::make_unique<FrameHolder>(
        FrameHolder{this, *mapping, ipc::Connection(std::move(frame.callbacks))});
    // Taken before the move below empties `holder`.
    FrameHolder* lent = holder.get();
    frames_.emplace(lent, std::move(holder));
    // The frame is in frames_ before the listener sees it, because the listener may release it
    // during this very call. The pixels stay valid until that release is carried out or the
    // browser is destroyed.
    listener_.on_frame(Frame{(*mapping)->mapping.data(), milliseconds(frame.info.timestamp_us)},
                       Function<>{&Browser::on_frame_release_async, lent});
    // This reply only acknowledges the message once the listener has returned. The buffer is given
    // back separately, by Done in release_frame.
    if (observer_.is_open()) {
        send(observer_, observer_ipc::encode(observer_ipc::OnFrameReply{}, request_id),
             "Sending on headless.mojom.BrowserObserver failed");
    }
}

// The holder is read right here to find its host, so it must not have been released before. The
// release itself is posted, which keeps the mapping in place until the current callback is over.
void Browser::on_frame_release_async(void* user_data) {
    auto* holder = static_cast<FrameHolder*>(user_data);
    Browser* host = holder->host;
    host->loop_.post([host, holder] { host->release_frame(holder); });
}

void Browser::release_frame(FrameHolder* holder) {
    auto found = frames_.find(holder);
    // A second release queued for the same frame finds no entry and does nothing.
    if (found == frames_.end()) {
        return;
    }
    // The callbacks connection is new and holds nothing else: Done fits at
    // once, and if it did not, the close that follows frees the buffer too.
    [[maybe_unused]] auto sent =
        holder->callbacks.send(ipc::frame_callbacks::encode(ipc::frame_callbacks::Done{}));
    // The mapping is given back before the erase, which destroys the holder and with it the
    // pointer to the mapping. The mapping itself may be kept for the buffer's next frame.
    mappings_.release(holder->mapping);
    frames_.erase(found);
}

}  // namespace page_probe::pimpl
