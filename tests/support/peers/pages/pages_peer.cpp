// The pages peer: fixed pages over HTTP and HTTPS on loopback.
#include "support/peers/pages/pages_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "support/peers/connection_stream.h"
#include "support/peers/connection_threads.h"
#include "support/peers/http_peer.h"
#include "support/peers/http_wire.h"
#include "support/peers/plain_and_tls_listeners.h"
#include "support/peers/request_loop.h"
#include "support/peers/stop_signal.h"
#include "support/peers/tls_server_context.h"

namespace zelto_test::peers {
namespace {

// A 24-bit BMP of `side` x `side` pixels with a diagonal gradient.
std::string make_page_bmp(std::uint32_t side) {
    const std::uint32_t row = side * 3;  // a multiple of 4 for the sides used
    const std::uint32_t pixels = row * side;
    // Side 64 gives rows of 192 bytes, 12288 bytes of pixels and a file of 12342.
    const std::uint32_t size = 54 + pixels;
    std::string bmp(size, '\0');
    // BMP numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    // Header fields that are not written below keep the zero of the fill.
    auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bmp[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    auto put16 = [&bmp](std::size_t at, std::uint16_t value) {
        bmp[at] = static_cast<char>(value);
        bmp[at + 1] = static_cast<char>(value >> 8);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, size);
    put32(10, 54);  // pixel data offset
    put32(14, 40);  // info header size
    put32(18, side);
    // A positive height means rows stored from the bottom up, so y = 0 in the loop below is the
    // lowest line of the picture.
    put32(22, side);
    put16(26, 1);   // planes
    put16(28, 24);  // bits per pixel
    put32(34, pixels);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::size_t at = 54 + y * row + x * 3;
            // Multiplying before dividing keeps the integer steps fine. For side 64 the last
            // column gets 63 * 255 / 64 = 251, so blue runs from 0 to 251 and red from 255 down to
            // 4.
            bmp[at] = static_cast<char>(x * 255 / side);            // blue
            bmp[at + 1] = static_cast<char>(y * 255 / side);        // green
            bmp[at + 2] = static_cast<char>(255 - x * 255 / side);  // red
        }
    }
    return bmp;
}

// Pads `text` with a trailing comment up to `size` bytes.
std::string pad_with_comment(std::string text, std::size_t size, std::string_view open,
                             std::string_view close) {
    // The strict comparison asks for room for at least one dot. A text without that room comes
    // back unchanged, so the result can be longer than `size` but is never cut.
    if (text.size() + open.size() + close.size() < size) {
        text += open;
        // text.size() already includes `open` here, so only `close` is still to be subtracted for
        // the result to be exactly `size` bytes.
        text.append(size - text.size() - close.size(), '.');
        text += close;
    }
    return text;
}

struct PageResource {
    std::string content_type;
    std::string body;
};

// Built once, on the first call, which C++ makes safe between threads. After that the table is
// only read, so the connection threads use it without the mutex. std::less<> allows a lookup by
// string_view without building a string.
const std::map<std::string, PageResource, std::less<>>& page_resources() {
    static const std::map<std::string, PageResource, std::less<>> table = [] {
        std::map<std::string, PageResource, std::less<>> r;
        // The links to the parts must stay in double quotes and equal to the entries of
        // kPageParts, as the tests search this body for exactly that.
        r["/page.html"] = {"text/html; charset=utf-8",
                           "<!DOCTYPE html>\n"
                           "<html><head><meta charset=\"utf-8\"><title>Pages peer</title>\n"
                           "<link rel=\"stylesheet\" href=\"/style.css\">\n"
                           "<script src=\"/script.js\"></script>\n"
                           "</head><body>\n"
                           "<h1>Pages peer</h1>\n"
                           "<p id=\"text\">A page with a style sheet, a script and an image.</p>\n"
                           "<img src=\"/image.bmp\" width=\"128\" height=\"128\" alt=\"\">\n"
                           "</body></html>\n"};
        r["/style.css"] = {
            "text/css", pad_with_comment("body { background: #f4f0e8; font-family: sans-serif; }\n"
                                         "h1 { color: #a02020; }\n"
                                         "#text { color: #203080; font-size: 20px; }\n",
                                         2048, "/* ", " */\n")};
        r["/script.js"] = {
            "text/javascript",
            pad_with_comment("document.addEventListener('DOMContentLoaded', () => {\n"
                             "  document.getElementById('text').textContent += ' Scripted.';\n"
                             "});\n",
                             4096, "/* ", " */\n")};
        r["/image.bmp"] = {"image/bmp", make_page_bmp(64)};
        // Each console call has a line of its own because console_warning_line() counts the
        // newlines before console.warn. The texts must agree with kWarningText and kPageMessage in
        // the header.
        r["/console.html"] = {"text/html; charset=utf-8",
                              "<!DOCTYPE html>\n"
                              "<html><head><meta charset=\"utf-8\"><title>Console</title></head>\n"
                              "<body><p>Console</p>\n"
                              "<script>\n"
                              "console.debug('debug text');\n"
                              "console.log('log text');\n"
                              "console.info('info text');\n"
                              "console.warn('warning text');\n"
                              "console.error('error text');\n"
                              "if (window.pageProbeSend) { window.pageProbeSend('hi'); }\n"
                              "</script></body></html>\n"};
        // The position and colours depend on the frame's timestamp, not on a frame count, so the
        // speed is the same at any frame rate. The box crosses its 600 px in 2400 ms, and its hue
        // goes round in 3600 ms.
        r["/animated.html"] = {
            "text/html; charset=utf-8",
            "<!DOCTYPE html>\n"
            "<html><head><meta charset=\"utf-8\"><title>Animated</title>\n"
            "<style>body { margin: 0; } #box { position: absolute; width: 120px;"
            " height: 120px; top: 40px; }</style></head>\n"
            "<body><div id=\"box\"></div>\n"
            "<script>\n"
            "const box = document.getElementById('box');\n"
            "function step(t) {\n"
            "  box.style.left = (t / 4 % 600) + 'px';\n"
            "  box.style.background = 'hsl(' + Math.floor(t / 10 % 360) + ', 80%, 50%)';\n"
            "  document.body.style.background = 'hsl(' + Math.floor(t / 30 % 360) + ', 30%, "
            "85%)';\n"
            "  requestAnimationFrame(step);\n"
            "}\n"
            "requestAnimationFrame(step);\n"
            "</script></body></html>\n"};
        // Only the page itself: the wait is made in answer() before this entry is looked up, and
        // the key must equal kSlowPage.
        r["/slow.html"] = {
            "text/html; charset=utf-8",
            "<!DOCTYPE html>\n"
            "<html><head><meta charset=\"utf-8\"><title>Slow page</title></head>\n"
            "<body><h1>Slow page</h1><p>Served late on purpose.</p></body></html>\n"};
        return r;
    }();
    return table;
}

constexpr std::string_view kSlowPage = "/slow.html";

// The wait of a /slow.html target: its "ms" query value, 0 when it has none.
std::optional<std::chrono::milliseconds> slow_delay(std::string_view target) {
    const std::size_t query = target.find('?');
    // An empty result means another page, which is not the same as a wait of 0. The path must
    // match in full, so "/slow.html5" is not taken for the slow page.
    if (target.substr(0, query) != kSlowPage) {
        return std::nullopt;
    }
    std::chrono::milliseconds::rep ms = 0;
    if (query != std::string_view::npos) {
        std::string_view rest = target.substr(query + 1);
        while (!rest.empty()) {
            const std::string_view pair = rest.substr(0, rest.find('&'));
            if (pair.starts_with("ms=")) {
                const std::string_view value = pair.substr(3);
                // When there is no number, from_chars leaves ms as it was, so "ms=abc" waits 0 ms.
                // Trailing characters are ignored ("ms=250x" waits 250), and a later valid "ms"
                // replaces an earlier one.
                std::from_chars(value.data(), value.data() + value.size(), ms);
            }
            // The + 1 drops the '&' as well. The last pair has none, so the count is capped at
            // what is left: for "ms=250" it is 6, not 7.
            rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        }
    }
    // from_chars accepts a minus sign; "ms=-5" becomes no wait.
    return std::chrono::milliseconds(std::max<std::chrono::milliseconds::rep>(ms, 0));
}

// A TCP socket bound to an ephemeral port of 127.0.0.1 that never listens:
// the kernel refuses every connection to it. -1 when none can be made.
int bind_refusing_socket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // The port stays 0 from the initializer, which asks the kernel for a free one. getsockname()
    // then overwrites the address with the port chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

constexpr std::string_view kPageNotFound =
    "<!DOCTYPE html>\n<html><head><title>Not found</title></head>"
    "<body><h1>Not found</h1></body></html>\n";

// What /never_ending.html sends before it holds the connection.
constexpr std::string_view kNeverEndingStart =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
    "Content-Length: 100000\r\nCache-Control: no-store\r\n\r\n"
    "<!DOCTYPE html>\n<html><head><title>Never ending</title></head><body>\n"
    "<script>console.log('still loading');</script><p>Loading";

// The query is cut off before the lookup, so "/page.html?x=1" serves the page too, and
// "/slow.html?ms=100" finds its entry. The 404 is the fallback for whatever the table does not
// hold.
Reply page_reply_for(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    Reply reply;
    reply.headers.emplace_back("Cache-Control", "no-store");
    const auto& table = page_resources();
    if (const auto it = table.find(path); it != table.end()) {
        reply.headers.emplace_back("Content-Type", it->second.content_type);
        reply.body = it->second.body;
        return reply;
    }
    reply.status = 404;
    reply.reason = "Not Found";
    reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    reply.body = kPageNotFound;
    return reply;
}

}  // namespace

// Everything the connection threads touch. Members are built in the order written and destroyed in
// reverse, so `connections`, which is given the mutex, the condition variable and the stop signal,
// has to come after them. The same mutex guards `targets`.
struct PagesPeer::State {
    PagesPeerOptions options;
    detail::StopSignal stop;
    detail::ServerContext tls;
    detail::PlainAndTlsListeners listeners;
    int refusing_fd = -1;
    std::uint16_t refusing_port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> targets;
    // Last: its threads use all of the above.
    detail::ConnectionThreads connections{mutex, changed, stop};

    // stop() does not close this socket, so closed_port_url() goes on naming a refused port after
    // a stop, until the state itself is destroyed.
    ~State() {
        if (refusing_fd >= 0) {
            ::close(refusing_fd);
        }
    }

    void serve(int fd, bool secure);
    // Answers one request; false when the connection must end.
    bool answer(detail::ConnectionStream& stream, const RecordedRequest& request);
};

void PagesPeer::State::serve(int fd, bool secure) {
    // A null TLS context is what marks the connection as plain. The loop calls answer() for each
    // request and is told by its result whether to go on.
    detail::serve_requests(
        fd, secure ? tls.get() : nullptr, stop,
        [this](detail::ConnectionStream& stream, const RecordedRequest& request) {
            return answer(stream, request);
        });
}

bool PagesPeer::State::answer(detail::ConnectionStream& stream, const RecordedRequest& request) {
    {
        // Recorded before anything is sent, so wait_for_request() can return while the reply is
        // still held back or on its way. The block frees the mutex before the writes and waits
        // below, which would otherwise block the other connections and the readers of `targets`.
        std::lock_guard lock(mutex);
        targets.push_back(request.target);
        changed.notify_all();
    }
    // Must come before the table lookup: the table has no such page and would give a 404.
    if (request.target.starts_with("/never_ending.html")) {
        // The connection is held only when the whole start went out. It ends either way, since the
        // 100000 bytes promised in the head never follow and no second reply could be told apart
        // from them.
        if (stream.write(kNeverEndingStart) == kNeverEndingStart.size()) {
            stream.hold_until_closed();
        }
        return false;
    }
    // Other targets have no delay and skip the sleep. When sleep_for() returns false the
    // connection ends without a reply.
    if (const auto delay = slow_delay(request.target); delay && !stop.sleep_for(*delay)) {
        return false;
    }
    const Reply reply = page_reply_for(request.target);
    // The connection is kept only when the reply went out and the request and reply both allow it;
    // after a failed send the second question is not asked.
    return detail::send_reply(stream, reply, stop) && detail::keeps_alive(request, reply);
}

// The threads start last, because they use the TLS context and the listeners set up before them.
// When a step throws, state_ is released, and ~State closes the refusing socket if it was already
// bound.
PagesPeer::PagesPeer(PagesPeerOptions options) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.options = std::move(options);
    // The default is stored back into the options, so ca_file() can use the pointer without a null
    // test.
    if (!s.options.ca) {
        s.options.ca = TestCa::shared();
    }
    s.tls = detail::make_server_context(s.options.ca->leaf(Leaf::good), "pages peer");
    detail::send_ca_in_chain(s.tls.get(), *s.options.ca, "pages peer");
    s.refusing_fd = bind_refusing_socket(s.refusing_port);
    if (s.refusing_fd < 0) {
        throw std::runtime_error("pages peer: cannot listen on 127.0.0.1");
    }
    s.listeners = detail::listen_plain_and_tls(false, 64, "pages peer");
    s.connections.start(s.listeners.sockets(),
                        [&s](const detail::ConnectionThreads::Accepted& accepted) {
                            s.serve(accepted.fd, s.listeners.is_tls(accepted.listener));
                        });
}

PagesPeer::~PagesPeer() {
    stop();
}

// Runs twice when a caller stops the peer early, since the destructor calls it again. The state
// stays, so requests() and port() can still be called afterwards.
void PagesPeer::stop() {
    state_->connections.stop();
}

std::uint16_t PagesPeer::port(bool tls) const {
    return state_->listeners.port(tls);
}

std::string PagesPeer::url(std::string_view path, bool tls) const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port(tls)) +
           std::string(path);
}

std::string PagesPeer::localhost_url(std::string_view path, bool tls) const {
    return std::string(tls ? "https" : "http") + "://localhost:" + std::to_string(port(tls)) +
           std::string(path);
}

std::string PagesPeer::closed_port_url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state_->refusing_port) + std::string(path);
}

// The count is in milliseconds whatever unit the caller used: 60s gives "/slow.html?ms=60000".
std::string PagesPeer::slow_path(std::chrono::milliseconds delay) {
    return std::string(kSlowPage) + "?ms=" + std::to_string(delay.count());
}

const std::string& PagesPeer::ca_file() const {
    return state_->options.ca->ca_file();
}

// Unlike the serving path this does not cut off a query, so a slow_path() value gives 0; pass the
// bare path. "/never_ending.html" also gives 0, as it is not in the table.
std::size_t PagesPeer::body_size(std::string_view path) {
    const auto& table = page_resources();
    const auto it = table.find(path);
    return it == table.end() ? 0 : it->second.body.size();
}

std::size_t PagesPeer::page_body_bytes() {
    std::size_t total = 0;
    for (std::string_view part : kPageParts) {
        total += body_size(part);
    }
    return total;
}

std::uint32_t PagesPeer::console_warning_line() {
    const std::string& body = page_resources().at("/console.html").body;
    const std::size_t at = body.find("console.warn(");
    // Seven newlines come before the call in the present page, so the result is 8.
    return static_cast<std::uint32_t>(std::count(body.begin(), body.begin() + at, '\n') + 1);
}

std::vector<std::string> PagesPeer::requests() const {
    // The lock covers the copy being returned; the caller then owns a snapshot that later requests
    // do not change.
    std::lock_guard lock(state_->mutex);
    return state_->targets;
}

bool PagesPeer::wait_for_request(std::string_view target,
                                 std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    // The condition is tested before the first wait, so a request that already came returns true
    // at once. Targets are never removed, so a second wait for the same one does not wait for a
    // new request. The comparison is exact and includes the query.
    return state_->changed.wait_for(lock, deadline, [&] {
        return std::find(state_->targets.begin(), state_->targets.end(), target) !=
               state_->targets.end();
    });
}

}  // namespace zelto_test::peers
