// headless_shell::DevtoolsConnection: chromium's DevTools protocol over the
// --remote-debugging-pipe descriptors. Each message is one JSON text followed
// by a NUL byte. Commands carry an id that their answer repeats; everything
// without an id is an event. Commands for a page go with the "sessionId" of
// its attachment, and that page's events come back with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "json_fields.h"
#include "poll_loop.h"
#include "shell_log.h"

namespace headless_shell {

// Cuts the byte stream at NUL bytes. Messages are taken from the front of the
// buffer by moving an offset; the bytes before it go once the buffer is
// mostly taken, so a read that brings many messages costs time in
// proportion to its size.
class NulFramer {
public:
    void feed(std::string_view bytes);
    // The next complete message, without its NUL.
    std::optional<std::string> next();

private:
    std::string buffer_;
    std::size_t taken_ = 0;    // bytes of messages already handed out
    std::size_t scanned_ = 0;  // end of the bytes known to hold no NUL
};

class DevtoolsConnection {
public:
    // `result` is the answer's "result"; on an error answer it is null and
    // `error` holds the protocol's message.
    using Answer = std::function<void(const Json& result, const std::string* error)>;
    using EventHandler =
        std::function<void(std::string_view method, const Json& params, std::string_view session)>;

    // Watches the two descriptors (non-blocking, owned by the caller) on `loop`.
    // `closed` runs once when chromium's end goes away. A message that is no
    // JSON object is dropped with a line in `log`.
    DevtoolsConnection(PollLoop& loop, const ShellLog& log, int to_browser, int from_browser,
                       EventHandler events, std::function<void()> closed);
    DevtoolsConnection(const DevtoolsConnection&) = delete;
    DevtoolsConnection& operator=(const DevtoolsConnection&) = delete;
    ~DevtoolsConnection();

    // Sends a command; `session` empty for the browser itself. Answers of a
    // closed connection never come.
    void call(std::string_view method, Json params, std::string_view session = {},
              Answer answer = {});
    bool open() const { return open_; }

private:
    void on_readable();
    void flush();
    void dispatch(const std::string& text);
    void close();

    PollLoop& loop_;
    const ShellLog& log_;
    int to_browser_;
    int from_browser_;
    EventHandler events_;
    std::function<void()> closed_;
    NulFramer framer_;
    std::string pending_;  // written when the pipe takes it
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, Answer> answers_;
    bool open_ = true;
};

}  // namespace headless_shell
