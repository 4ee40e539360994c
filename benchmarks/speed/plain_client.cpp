// zelto_plain_client: the least a client can do for an upload or download
// phase, as the yardstick the engine's phases are held against on the same
// server. N keep-alive connections, one blocking thread each: an upload
// sends POSTs of BODY bytes from one static filled buffer, head and body in
// gathering writes as large as the socket takes, and reads each answer; a
// download repeats a GET and reads each body into one buffer. No event loop,
// no parsing beyond the status and Content-Length.
//
//   zelto_plain_client --upload URL | --download URL [--connections N]
//                      [--duration-ms MS] [--skip-ms MS] [--body-bytes B]
//                      [--head-bytes H]
//
// The request head is padded to exactly H bytes (when it is shorter), so it
// weighs what the engine's does. Prints one line:
//
//   phase=upload connections=N result=0 bytes=... seconds=... mbps=...
//         cpu_s=... cpu_s_per_gb=... requests=...
//
// bytes: body bytes sent or received over the whole run; mbps: the rate from
// --skip-ms to the end (the engine's average excluding slow start); cpu_s:
// user + system CPU time of the process. Exit status 1 when a connection
// failed or an answer was not 200.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    bool upload = true;
    std::string host;
    std::string port = "80";
    std::string path = "/";
    unsigned connections = 1;
    std::uint64_t duration_ms = 10'000;
    std::uint64_t skip_ms = 0;
    // A 1 MiB part with the engine's multipart framing, and its head.
    std::uint64_t body_bytes = 1'048'804;
    std::uint64_t head_bytes = 293;
};

constexpr std::size_t kReadBuffer = 1 << 20;

bool parse_url(std::string_view url, Options& options) {
    constexpr std::string_view scheme = "http://";
    if (!url.starts_with(scheme)) {
        return false;
    }
    url.remove_prefix(scheme.size());
    const std::size_t slash = url.find('/');
    std::string_view authority = url.substr(0, slash);
    options.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        options.port = std::string(authority.substr(colon + 1));
        authority = authority.substr(0, colon);
    }
    options.host = std::string(authority);
    return !options.host.empty();
}

bool parse_number(std::string_view text, std::uint64_t& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    bool have_url = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        std::uint64_t number = 0;
        bool ok = true;
        if (name == "--upload" || name == "--download") {
            options.upload = name == "--upload";
            ok = have_url = parse_url(value, options);
        } else if (name == "--connections") {
            ok = parse_number(value, number) && number > 0 && number <= 256;
            options.connections = static_cast<unsigned>(number);
        } else if (name == "--duration-ms") {
            ok = parse_number(value, options.duration_ms);
        } else if (name == "--skip-ms") {
            ok = parse_number(value, options.skip_ms);
        } else if (name == "--body-bytes") {
            ok = parse_number(value, options.body_bytes);
        } else if (name == "--head-bytes") {
            ok = parse_number(value, options.head_bytes);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "bad option: %s %s\n", argv[i], argv[i + 1]);
            return std::nullopt;
        }
    }
    if (!have_url || argc % 2 == 0) {
        std::fprintf(
            stderr,
            "usage: zelto_plain_client --upload URL | --download URL [--connections N]\n"
            "       [--duration-ms MS] [--skip-ms MS] [--body-bytes B] [--head-bytes H]\n");
        return std::nullopt;
    }
    return options;
}

std::string request_head(const Options& options, unsigned index) {
    std::string head = (options.upload ? "POST " : "GET ") + options.path +
                       (options.path.find('?') == std::string::npos ? "?" : "&") +
                       "th=" + std::to_string(index) + " HTTP/1.1\r\nHost: " + options.host + ":" +
                       options.port + "\r\nConnection: keep-alive\r\nUser-Agent: zelto-plain\r\n";
    if (options.upload) {
        head += "Content-Type: application/octet-stream\r\nContent-Length: " +
                std::to_string(options.body_bytes) + "\r\n";
    }
    constexpr std::string_view pad = "X-Pad: \r\n";
    const std::size_t end = head.size() + 2;
    if (end + pad.size() <= options.head_bytes) {
        head += "X-Pad: " + std::string(options.head_bytes - end - pad.size(), 'p') + "\r\n";
    }
    return head + "\r\n";
}

int connect_to(const Options& options) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(options.host.c_str(), options.port.c_str(), &hints, &found) != 0) {
        return -1;
    }
    int fd = -1;
    for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    // No socket option beyond the defaults: the engine sets none either.
    return fd;
}

// Sends `head` then `body` (which may be empty) in writes as large as the
// socket takes, one gathering write for both, as the engine does; body
// bytes are added to `counter`.
bool send_request(int fd, std::string_view head, std::string_view body,
                  std::atomic<std::uint64_t>& counter) {
    std::size_t head_left = head.size();
    std::size_t body_left = body.size();
    while (head_left + body_left > 0) {
        iovec vectors[2];
        int count = 0;
        if (head_left > 0) {
            vectors[count++] = {const_cast<char*>(head.end() - head_left), head_left};
        }
        if (body_left > 0) {
            vectors[count++] = {const_cast<char*>(body.end() - body_left), body_left};
        }
        msghdr message{};
        message.msg_iov = vectors;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        auto sent = static_cast<std::size_t>(n);
        const std::size_t from_head = std::min(sent, head_left);
        head_left -= from_head;
        sent -= from_head;
        body_left -= sent;
        counter.fetch_add(sent, std::memory_order_relaxed);
    }
    return true;
}

// Reads one answer's head into `buffer` (from `held` bytes already there);
// returns the status and sets `length` (the Content-Length, 0 when none) and
// `held` (body bytes that came with the head, moved to the buffer's start).
int read_head(int fd, std::vector<char>& buffer, std::size_t& held, std::uint64_t& length) {
    while (true) {
        const std::string_view seen(buffer.data(), held);
        const std::size_t end = seen.find("\r\n\r\n");
        if (end != std::string_view::npos) {
            const std::string_view head = seen.substr(0, end + 2);
            int status = 0;
            if (head.size() > 12) {
                std::from_chars(head.data() + 9, head.data() + 12, status);
            }
            length = 0;
            for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;
                 at = head.find("\r\n", at + 2)) {
                constexpr std::string_view name = "content-length:";
                const std::string_view line = head.substr(at + 2, name.size());
                if (line.size() == name.size() &&
                    std::equal(line.begin(), line.end(), name.begin(),
                               [](char a, char b) { return (a | 0x20) == b; })) {
                    std::size_t from = at + 2 + name.size();
                    while (from < head.size() && head[from] == ' ') {
                        ++from;
                    }
                    std::from_chars(head.data() + from, head.data() + head.size(), length);
                }
            }
            held -= end + 4;
            std::memmove(buffer.data(), buffer.data() + end + 4, held);
            return status;
        }
        if (held == buffer.size()) {
            return -1;
        }
        const ssize_t n = ::recv(fd, buffer.data() + held, buffer.size() - held, 0);
        if (n <= 0) {
            return -1;
        }
        held += static_cast<std::size_t>(n);
    }
}

struct Connection {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> requests{0};
    std::atomic<int> fd{-1};
    bool failed = false;
};

void run_connection(const Options& options, const std::string& body, unsigned index,
                    const std::atomic<bool>& stop, Connection& connection) {
    const int fd = connect_to(options);
    connection.fd = fd;
    if (fd < 0) {
        connection.failed = true;
        return;
    }
    const std::string head = request_head(options, index);
    std::vector<char> buffer(kReadBuffer);
    std::size_t held = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        if (!send_request(fd, head, options.upload ? std::string_view(body) : std::string_view(),
                          connection.bytes)) {
            break;
        }
        std::uint64_t length = 0;
        const int status = read_head(fd, buffer, held, length);
        if (status != 200) {
            // A shut socket at the end reads as -1; anything else is a fault.
            connection.failed = status != -1 || !stop.load();
            break;
        }
        // The answer's body: an upload's is empty, a download's is counted.
        std::uint64_t left = length;
        const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(held, left));
        left -= first;
        held -= first;
        std::memmove(buffer.data(), buffer.data() + first, held);
        if (!options.upload) {
            connection.bytes.fetch_add(first, std::memory_order_relaxed);
        }
        while (left > 0) {
            const ssize_t n =
                ::recv(fd, buffer.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())), 0);
            if (n <= 0) {
                connection.failed = !stop.load();
                break;
            }
            left -= static_cast<std::uint64_t>(n);
            if (!options.upload) {
                connection.bytes.fetch_add(static_cast<std::uint64_t>(n),
                                           std::memory_order_relaxed);
            }
        }
        if (left > 0) {
            break;
        }
        connection.requests.fetch_add(1, std::memory_order_relaxed);
    }
}

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        return 2;
    }
    // One filled buffer that every upload part sends.
    std::string body(options->upload ? options->body_bytes : 0, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>('a' + (i * 7919 % 26));
    }

    std::atomic<bool> stop{false};
    std::vector<Connection> connections(options->connections);
    std::vector<std::thread> threads;
    const double cpu_before = cpu_seconds();
    const auto started = Clock::now();
    for (unsigned i = 0; i < options->connections; ++i) {
        threads.emplace_back(run_connection, std::cref(*options), std::cref(body), i,
                             std::cref(stop), std::ref(connections[i]));
    }
    auto total = [&connections] {
        std::uint64_t sum = 0;
        for (const Connection& connection : connections) {
            sum += connection.bytes.load();
        }
        return sum;
    };
    const std::uint64_t skip_ms = std::min(options->skip_ms, options->duration_ms);
    std::this_thread::sleep_until(started + std::chrono::milliseconds(skip_ms));
    const std::uint64_t at_skip = total();
    const auto skipped = Clock::now();
    std::this_thread::sleep_until(started + std::chrono::milliseconds(options->duration_ms));
    const std::uint64_t at_end = total();
    const auto ended = Clock::now();
    stop = true;
    // Wakes threads blocked in a send or a receive.
    for (Connection& connection : connections) {
        if (const int fd = connection.fd.load(); fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    std::uint64_t requests = 0;
    bool failed = false;
    for (unsigned i = 0; i < options->connections; ++i) {
        threads[i].join();
        requests += connections[i].requests.load();
        failed = failed || connections[i].failed;
        if (connections[i].fd >= 0) {
            ::close(connections[i].fd);
        }
    }
    const double cpu = cpu_seconds() - cpu_before;
    const double window = std::chrono::duration<double>(ended - skipped).count();
    const double seconds = std::chrono::duration<double>(ended - started).count();
    const std::uint64_t bytes = total();
    std::printf(
        "phase=%s connections=%u result=%d bytes=%llu seconds=%.3f mbps=%.2f cpu_s=%.3f "
        "cpu_s_per_gb=%.3f requests=%llu\n",
        options->upload ? "upload" : "download", options->connections, failed ? 1 : 0,
        static_cast<unsigned long long>(bytes), seconds,
        window > 0 ? static_cast<double>(at_end - at_skip) * 8 / window / 1e6 : 0.0, cpu,
        bytes > 0 ? cpu / (static_cast<double>(bytes) / 1e9) : 0.0,
        static_cast<unsigned long long>(requests));
    return failed ? 1 : 0;
}
