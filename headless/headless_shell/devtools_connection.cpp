/*
 * Carries commands out and answers and events in, driven by the poll loop. A command is queued in
 * pending_ and flushed as far as the pipe takes it, while its callback waits in answers_ under the
 * command's id. Incoming bytes pass through the framer to dispatch(), which routes each message to
 * the waiting callback or the event handler. A read or write failure from either direction ends in
 * close(), after which nothing more is sent or delivered.
 */
#include "devtools_connection.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "json_fields.h"

namespace headless_shell {

// Taken bytes are erased only once they make up half the buffer, so the move costs no more than
// what was consumed. With 6 bytes held and 3 taken, the last 3 move to the front and scanned_
// drops from 6 to 3. The subtraction cannot wrap because scanned_ is never below taken_.
void NulFramer::feed(std::string_view bytes) {
    if (taken_ == buffer_.size()) {
        buffer_.clear();
        scanned_ = 0;
        taken_ = 0;
    } else if (taken_ >= buffer_.size() / 2) {
        buffer_.erase(0, taken_);
        scanned_ -= taken_;
        taken_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string> NulFramer::next() {
    // Starting at scanned_ keeps a long message that arrives over many reads from being searched
    // again from its beginning.
    const std::size_t end = buffer_.find('\0', scanned_);
    if (end == std::string::npos) {
        scanned_ = buffer_.size();
        return std::nullopt;
    }
    std::string message = buffer_.substr(taken_, end - taken_);
    taken_ = end + 1;
    scanned_ = taken_;
    return message;
}

DevtoolsConnection::DevtoolsConnection(PollLoop& loop, const ShellLog& log, int to_browser,
                                       int from_browser, EventHandler events,
                                       std::function<void()> closed)
    : loop_(loop),
      log_(log),
      to_browser_(to_browser),
      from_browser_(from_browser),
      events_(std::move(events)),
      closed_(std::move(closed)) {
    loop_.watch(from_browser_, POLLIN, [this](short) { on_readable(); });
    // Even with no events requested, poll reports POLLERR and POLLHUP, so a vanished reader is
    // noticed while nothing is waiting to be written.
    loop_.watch(to_browser_, 0, [this](short revents) {
        if ((revents & (POLLERR | POLLHUP)) != 0) {
            close();
            return;
        }
        flush();
    });
}

// The watch callbacks capture `this`, so they must go before the object does. closed_ is not run
// from here.
DevtoolsConnection::~DevtoolsConnection() {
    loop_.unwatch(from_browser_);
    loop_.unwatch(to_browser_);
}

void DevtoolsConnection::call(std::string_view method, Json params, std::string_view session,
                              Answer answer) {
    if (!open_) {
        return;
    }
    const std::uint64_t id = next_id_++;
    Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) {
        message["sessionId"] = session;
    }
    if (answer) {
        answers_.emplace(id, std::move(answer));
    }
    // Invalid UTF-8 is replaced, since dump() would otherwise throw. JSON escapes control
    // characters, so the NUL added below is the only one in the message.
    pending_ += message.dump(-1, ' ', false, Json::error_handler_t::replace);
    pending_ += '\0';
    flush();
}

void DevtoolsConnection::flush() {
    while (open_ && !pending_.empty()) {
        const ssize_t written = ::write(to_browser_, pending_.data(), pending_.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                break;
            }
            close();
            return;
        }
        pending_.erase(0, static_cast<std::size_t>(written));
    }
    // POLLOUT is asked for only while bytes remain; a pipe with room would otherwise wake the loop
    // continuously.
    if (open_) {
        loop_.set_events(to_browser_, pending_.empty() ? 0 : POLLOUT);
    }
}

void DevtoolsConnection::on_readable() {
    char buffer[256 * 1024];
    while (open_) {
        const ssize_t n = ::read(from_browser_, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            break;
        }
        if (n <= 0) {
            close();
            return;
        }
        framer_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        // A handler run by dispatch() may issue a call whose write fails and closes the
        // connection, so open_ is tested again before each message.
        while (open_) {
            std::optional<std::string> message = framer_.next();
            if (!message) {
                break;
            }
            dispatch(*message);
        }
    }
}

void DevtoolsConnection::dispatch(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // takes the same path as a stray array or number.
    const Json message = Json::parse(text, nullptr, false);
    if (!message.is_object()) {
        // Its start only: a message can be a whole screencast frame.
        constexpr std::size_t kShown = 120;
        log_.line("DevTools message dropped, not a JSON object (" + std::to_string(text.size()) +
                  " bytes): " + text.substr(0, kShown) + (text.size() > kShown ? "..." : ""));
        return;
    }
    const std::string session = text_field(message, "sessionId");
    if (const auto id = message.find("id"); id != message.end() && id->is_number_unsigned()) {
        const auto it = answers_.find(id->get<std::uint64_t>());
        if (it == answers_.end()) {
            return;
        }
        // The callback is moved out and erased before it runs, because it may call call() or cause
        // close(), and both change answers_.
        Answer answer = std::move(it->second);
        answers_.erase(it);
        if (const auto error = message.find("error"); error != message.end()) {
            std::string text = text_field(*error, "message");
            if (text.empty()) {
                text = "error";
            }
            answer(Json(), &text);
        } else {
            const Json& result = field(message, "result");
            // Success always hands over an object, empty if the result is missing, so a callback
            // can tell it from an error by the `error` pointer alone.
            answer(result.is_object() ? result : Json::object(), nullptr);
        }
        return;
    }
    const std::string method = text_field(message, "method");
    if (!method.empty() && events_) {
        events_(method, field(message, "params"), session);
    }
}

void DevtoolsConnection::close() {
    if (!open_) {
        return;
    }
    // Cleared first so that a nested close() returns at once and closed_ runs a single time.
    // Waiting callbacks are discarded without being called.
    open_ = false;
    answers_.clear();
    pending_.clear();
    loop_.unwatch(from_browser_);
    loop_.unwatch(to_browser_);
    if (closed_) {
        closed_();
    }
}

}  // namespace headless_shell
