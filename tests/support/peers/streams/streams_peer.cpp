// The streams peer: media files over HTTP and HTTPS on loopback, with ranges,
// a rate limit and stalls.
#include "support/peers/streams/streams_peer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "support/peers/connection_stream.h"
#include "support/peers/connection_threads.h"
#include "support/peers/http_peer.h"
#include "support/peers/http_wire.h"
#include "support/peers/plain_and_tls_listeners.h"
#include "support/peers/request_loop.h"
#include "support/peers/stop_signal.h"
#include "support/peers/streams/byte_range.h"
#include "support/peers/streams/stream_pages.h"
#include "support/peers/tls_server_context.h"

namespace zelto_test::peers {
namespace {

// Serves both as the pause between pieces and as the measure of their size. A rate of 100000 gives
// pieces of 5000 bytes; below 20 the division yields 0 and is raised to one byte, so that the
// sending loop always moves on.
constexpr auto kPacePeriod = std::chrono::milliseconds(50);

std::string_view media_type(std::string_view path) {
    if (path.ends_with(".webm")) {
        return "video/webm";
    }
    if (path.ends_with(".mp4") || path.ends_with(".m4s")) {
        return "video/mp4";
    }
    if (path.ends_with(".mpd")) {
        return "application/dash+xml";
    }
    if (path.ends_with(".html")) {
        return "text/html; charset=utf-8";
    }
    return "application/octet-stream";
}

// The value of `name` in a query "a=1&b=2", as a count.
std::optional<std::size_t> query_count(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Moved on before the pair is examined, so that the `continue` below cannot visit the same
        // pair again.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || pair.substr(0, eq) != name) {
            continue;
        }
        const std::string_view text = pair.substr(eq + 1);
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A value that is empty or not wholly a number is passed over, and a later pair of the
        // same name can still count: "rate=x&rate=5" gives 5.
        if (error == std::errc() && end == text.data() + text.size()) {
            return value;
        }
    }
    return std::nullopt;
}

// The pages served beside the media (stream_pages.h).
std::shared_ptr<const std::string> page(std::string_view path) {
    // The text is copied into a shared string so that answer() can treat pages and files alike.
    if (path == stream_pages::kVideoPath) {
        return std::make_shared<const std::string>(stream_pages::video_page());
    }
    if (path == stream_pages::kInjectionPath) {
        return std::make_shared<const std::string>(stream_pages::injection_page());
    }
    return nullptr;
}

// Taken from the query of each request. Without a rate the body goes out in one write, and without
// stall_after it goes out whole.
struct BodyPlan {
    std::optional<std::size_t> rate;         // bytes per second
    std::optional<std::size_t> stall_after;  // body bytes sent before holding
};

}  // namespace

// Shared by all connection threads. The mutex guards the requests and the file cache; the options,
// folder, TLS context and listeners are set before the threads start and are read without it.
struct StreamsPeer::State {
    StreamsPeerOptions options;
    std::filesystem::path folder;
    detail::StopSignal stop;
    detail::ServerContext tls;
    detail::PlainAndTlsListeners listeners;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<StreamRequest> requests;
    // The transparent comparison allows a lookup by string_view without building a string. Entries
    // are never dropped or replaced, so a file changed on disk after its first use keeps its old
    // content here.
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> files;
    // Last: its threads use all of the above.
    detail::ConnectionThreads connections{mutex, changed, stop};

    // The file at `path` (read once), or null when it is not served.
    std::shared_ptr<const std::string> file(std::string_view path);
    // Records a request as its body starts; returns its index.
    std::size_t record(StreamRequest request);
    void add_body_bytes(std::size_t index, std::size_t bytes);
    void serve(int fd, bool secure);
    // Answers one request; false when the connection must end.
    bool answer(detail::ConnectionStream& stream, const RecordedRequest& request, bool secure);
    // Sends `body` as planned; the bytes sent. Holds the connection after a
    // stall until the client leaves or the peer stops.
    std::size_t send_body(detail::ConnectionStream& stream, std::string_view body,
                          const BodyPlan& plan, std::size_t index);
};

std::shared_ptr<const std::string> StreamsPeer::State::file(std::string_view path) {
    if (!path.starts_with('/') || path.find("..") != std::string_view::npos) {
        return nullptr;
    }
    {
        // Released before the disk is read, so that a slow read does not hold up the other
        // connections.
        std::lock_guard lock(mutex);
        if (const auto it = files.find(path); it != files.end()) {
            return it->second;
        }
    }
    const std::filesystem::path full = folder / std::filesystem::path(path.substr(1));
    std::error_code error;
    // The overload with an error code returns false for a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(full, error)) {
        return nullptr;
    }
    std::ifstream in(full, std::ios::binary);
    auto content = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
    // A file that could not be opened has failed without reaching its end, and must not enter the
    // cache as an empty one.
    if (!in.good() && !in.eof()) {
        return nullptr;
    }
    std::lock_guard lock(mutex);
    // Two threads may have read the same file at once. emplace keeps the first copy, and both
    // return that one.
    return files.emplace(std::string(path), std::move(content)).first->second;
}

// Requests are only ever appended, so the index stays good while other threads add theirs; a
// reference would not survive the vector growing.
std::size_t StreamsPeer::State::record(StreamRequest request) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    changed.notify_all();
    return requests.size() - 1;
}

// Wakes nobody, as wait_for_request() looks only at paths.
void StreamsPeer::State::add_body_bytes(std::size_t index, std::size_t bytes) {
    std::lock_guard lock(mutex);
    requests[index].body_bytes += bytes;
}

std::size_t StreamsPeer::State::send_body(detail::ConnectionStream& stream, std::string_view body,
                                          const BodyPlan& plan, std::size_t index) {
    // A stall_after beyond the body changes nothing, while 0 holds the connection right after the
    // head.
    const std::size_t allowed = std::min(body.size(), plan.stall_after.value_or(body.size()));
    // Pieces of a twentieth of a second at the rate, else all at once.
    const std::size_t piece =
        plan.rate ? std::max<std::size_t>(1, *plan.rate * kPacePeriod.count() / 1000) : allowed;
    std::size_t sent = 0;
    while (sent < allowed) {
        const std::size_t size = std::min(piece, allowed - sent);
        const std::size_t written = stream.write(body.substr(sent, size));
        sent += written;
        // Counted after each write, partial ones too, so that requests() shows the progress of a
        // slow body and the final count of a stalled one while it is still held.
        add_body_bytes(index, written);
        if (written < size) {
            return sent;
        }
        // No pause follows the last piece, so a body that fits in one piece is not delayed.
        if (plan.rate && sent < allowed && !stop.sleep_for(kPacePeriod)) {
            return sent;
        }
    }
    // Only a stall_after short of the body leads here, since a failed write or a stop has returned
    // already.
    if (sent < body.size()) {
        stream.hold_until_closed();  // stalled
    }
    return sent;
}

void StreamsPeer::State::serve(int fd, bool secure) {
    detail::serve_requests(
        fd, secure ? tls.get() : nullptr, stop,
        [this, secure](detail::ConnectionStream& stream, const RecordedRequest& request) {
            return answer(stream, request, secure);
        });
}

bool StreamsPeer::State::answer(detail::ConnectionStream& stream, const RecordedRequest& request,
                                bool secure) {
    StreamRequest seen;
    seen.method = request.method;
    seen.target = request.target;
    // Without a query this is npos, and the substr below then takes the whole target.
    const std::size_t query_at = request.target.find('?');
    seen.path = request.target.substr(0, query_at);
    const std::string_view query = query_at == std::string::npos
                                       ? std::string_view{}
                                       : std::string_view(request.target).substr(query_at + 1);
    seen.range = request.header("Range");
    seen.tls = secure;

    // The built-in pages come first, so a media file of the same path would be hidden.
    std::shared_ptr<const std::string> content = page(seen.path);
    if (!content) {
        content = file(seen.path);
    }
    std::string head;
    std::string_view body;
    // Methods other than GET and HEAD get the same 404 as a missing file, and are recorded like
    // the rest.
    if (!content || (request.method != "GET" && request.method != "HEAD")) {
        seen.status = 404;
        body = "Not found\n";
        head = fmt::format(
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: {}\r\n\r\n",
            body.size());
    } else {
        const detail::ByteRangeAnswer range = detail::parse_byte_range(seen.range, content->size());
        const std::string_view type = media_type(seen.path);
        switch (range.kind) {
            case detail::ByteRangeAnswer::Kind::whole:
                seen.status = 200;
                body = *content;
                head = fmt::format(
                    "HTTP/1.1 200 OK\r\nContent-Type: {}\r\nAccept-Ranges: bytes\r\n"
                    "Content-Length: {}\r\n\r\n",
                    type, body.size());
                break;
            case detail::ByteRangeAnswer::Kind::partial:
                seen.status = 206;
                // `last` is inclusive, hence the + 1: 100 to 199 is 100 bytes. The view points
                // into `content`, which this function holds until the body has been sent.
                body = std::string_view(*content).substr(range.first, range.last - range.first + 1);
                head = fmt::format(
                    "HTTP/1.1 206 Partial Content\r\nContent-Type: {}\r\n"
                    "Accept-Ranges: bytes\r\nContent-Range: bytes {}-{}/{}\r\n"
                    "Content-Length: {}\r\n\r\n",
                    type, range.first, range.last, content->size(), body.size());
                break;
            case detail::ByteRangeAnswer::Kind::unsatisfiable:
                seen.status = 416;
                head = fmt::format(
                    "HTTP/1.1 416 Range Not Satisfiable\r\nAccept-Ranges: bytes\r\n"
                    "Content-Range: bytes */{}\r\nContent-Length: 0\r\n\r\n",
                    content->size());
                break;
        }
    }
    // Emptied only after the head is built, so that Content-Length still names what a GET would
    // send. An empty body also counts as complete and never stalls.
    if (request.method == "HEAD") {
        body = {};
    }
    // Recorded before the first byte goes out, so a client that has seen any of the answer finds
    // its request listed. `seen` is moved from here, but `query` views request.target and stays
    // usable.
    const std::size_t index = record(std::move(seen));
    if (stream.write(head) < head.size()) {
        return false;
    }
    // For example, "rate=20000&stall_after=3000" sends three pieces of 1000 bytes and then holds
    // the connection.
    const BodyPlan plan{query_count(query, "rate"), query_count(query, "stall_after")};
    const bool complete = send_body(stream, body, plan, index) == body.size();
    // After an incomplete body the connection has to end: the client still expects the rest of
    // Content-Length and would take the next answer for it.
    return complete && detail::keeps_alive(request, Reply{});
}

StreamsPeer::StreamsPeer(StreamsPeerOptions options) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.options = std::move(options);
    s.folder = s.options.media_folder;
    if (!s.options.ca) {
        // Filled in here because the certificate below and ca_file() later use the CA without
        // checking for null.
        s.options.ca = TestCa::shared();
    }
    s.tls = detail::make_server_context(s.options.ca->leaf(Leaf::good), "streams peer");
    detail::send_ca_in_chain(s.tls.get(), *s.options.ca, "streams peer");
    s.listeners = detail::listen_plain_and_tls(false, 64, "streams peer");
    // Comes last, as a connection may be accepted at once and needs the TLS context and the
    // listeners. The callback refers to the State on the heap and not to this object.
    s.connections.start(s.listeners.sockets(),
                        [&s](const detail::ConnectionThreads::Accepted& accepted) {
                            s.serve(accepted.fd, s.listeners.is_tls(accepted.listener));
                        });
}

StreamsPeer::~StreamsPeer() {
    stop();
}

void StreamsPeer::stop() {
    state_->connections.stop();
}

std::uint16_t StreamsPeer::port(bool tls) const {
    return state_->listeners.port(tls);
}

// The query is appended as it stands, without escaping.
std::string StreamsPeer::url(std::string_view path, bool tls, std::string_view query) const {
    std::string text = fmt::format("{}://127.0.0.1:{}{}", tls ? "https" : "http", port(tls), path);
    if (!query.empty()) {
        text += '?';
        text += query;
    }
    return text;
}

const std::string& StreamsPeer::ca_file() const {
    return state_->options.ca->ca_file();
}

// Uses the same cache as the server. 0 stands for a missing file as well as an empty one, and the
// built-in pages are not looked up.
std::size_t StreamsPeer::file_size(std::string_view path) const {
    const std::shared_ptr<const std::string> content = state_->file(path);
    return content ? content->size() : 0;
}

// A copy made under the lock: the body_bytes of a request still being answered may grow
// afterwards.
std::vector<StreamRequest> StreamsPeer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// Requests recorded before the call count too, so there is no race with a fast client. The path is
// compared without its query, and true means only that the request was recorded, not that its body
// has been sent.
bool StreamsPeer::wait_for_request(std::string_view path,
                                   std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline, [&] {
        return std::any_of(state_->requests.begin(), state_->requests.end(),
                           [path](const StreamRequest& request) { return request.path == path; });
    });
}

}  // namespace zelto_test::peers
