// The fake DNS server: one UDP socket, one thread, answers built by hand.
//
// The thread runs from the constructor until the destructor raises the stop
// signal and joins it; the table and the question log are shared with the
// test thread under `State::mutex`.
#include "support/peers/fake_dns_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "support/peers/stop_signal.h"

namespace zelto_test::peers {

// Everything the server thread and the test share. The descriptor and port are set before the
// thread starts and stay fixed; the tables, silence settings and question log are used under the
// mutex. Keys in the tables and in the silent set are normalised names.
struct FakeDnsServer::State {
    detail::StopSignal stop;
    int fd = -1;
    std::uint16_t port = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, std::vector<std::array<std::uint8_t, 4>>> a;
    std::map<std::string, std::vector<std::array<std::uint8_t, 16>>> aaaa;
    std::set<std::string> silent;
    bool silent_all = false;
    std::vector<DnsQuestion> questions;
    std::thread thread;

    void run();
    std::optional<std::string> answer(const std::string& query);
};

namespace {

constexpr std::uint16_t kTypeA = 1;
constexpr std::uint16_t kTypeAaaa = 28;
constexpr std::uint8_t kNxDomain = 3;
constexpr std::uint8_t kFormatError = 1;

// Gives the key form used for storing and for lookup: "Example.COM." becomes "example.com". One
// trailing dot is removed, no more.
std::string normalise(std::string name) {
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Reads network byte order, so bytes 0x01 0x1c give 284. The caller makes sure that pos + 1 is
// inside the data. The casts keep bytes above 0x7f from being sign-extended.
std::uint16_t read16(const std::string& data, std::size_t pos) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(data[pos]) << 8) |
                                      static_cast<std::uint8_t>(data[pos + 1]));
}

void append16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xff));
}

// The question's name (dotted) and the offset just past its type and class.
std::optional<std::pair<std::string, std::size_t>> read_question_name(const std::string& query) {
    std::string name;
    // The fixed DNS header takes 12 bytes; the first label of the question follows it.
    std::size_t pos = 12;
    while (pos < query.size()) {
        const auto length = static_cast<std::uint8_t>(query[pos]);
        if (length == 0) {
            ++pos;
            // After the terminating zero there must be two bytes of type and two of class, or
            // answer() would read past the end.
            if (pos + 4 > query.size()) {
                return std::nullopt;
            }
            return std::make_pair(name, pos + 4);
        }
        // The top two bits of a length byte are clear for an ordinary label; set bits mean a
        // compression pointer or a reserved form, which is rejected here, as is a label that runs
        // past the datagram.
        if ((length & 0xc0) != 0 || pos + 1 + length > query.size()) {
            return std::nullopt;
        }
        if (!name.empty()) {
            name += '.';
        }
        name.append(query, pos + 1, length);
        pos += 1 + length;
    }
    return std::nullopt;
}

}  // namespace

// Builds the reply to one datagram, or nothing when the client should get no answer. The question
// is logged here too, so a malformed query that gets a format error never shows up in the log.
std::optional<std::string> FakeDnsServer::State::answer(const std::string& query) {
    if (query.size() < 12 || (query[2] & 0x80) != 0) {
        return std::nullopt;  // too short, or a response
    }
    const auto question = read_question_name(query);
    std::string reply = query.substr(0, 2);
    // Flags: response, the query's opcode and RD, authoritative, RA.
    const auto flags_high = static_cast<std::uint8_t>(0x80 | (query[2] & 0x79) | 0x04);
    // Offset 4 holds the question count, and exactly one is supported. The error reply is a bare
    // 12-byte header with all four counts zero. With only recursion desired set in the query,
    // flags_high is 0x85.
    if (!question || read16(query, 4) != 1) {
        reply.push_back(static_cast<char>(flags_high));
        reply.push_back(static_cast<char>(0x80 | kFormatError));
        append16(reply, 0);
        append16(reply, 0);
        append16(reply, 0);
        append16(reply, 0);
        return reply;
    }
    const auto& [raw_name, question_end] = *question;
    const std::string name = normalise(raw_name);
    // The type sits just before the two class bytes: with question_end at 33 it is read from
    // offset 29.
    const std::uint16_t type = read16(query, question_end - 4);

    std::vector<std::string> records;
    bool known = false;
    {
        std::lock_guard lock(mutex);
        // Logged before the silence check, so a test can wait for a question that it arranged to
        // leave unanswered.
        questions.push_back({name, type});
        changed.notify_all();
        if (silent_all || silent.contains(name)) {
            return std::nullopt;
        }
        // A name counts as known when either table has it. Asking AAAA for a name with only IPv4
        // addresses thus gives success with no records instead of NXDOMAIN.
        known = a.contains(name) || aaaa.contains(name);
        if (type == kTypeA && a.contains(name)) {
            for (const auto& address : a.at(name)) {
                records.emplace_back(address.begin(), address.end());
            }
        }
        if (type == kTypeAaaa && aaaa.contains(name)) {
            for (const auto& address : aaaa.at(name)) {
                records.emplace_back(address.begin(), address.end());
            }
        }
    }
    reply.push_back(static_cast<char>(flags_high));
    // The low four bits are the response code: 0x80 for a known name, 0x83 for an unknown one.
    reply.push_back(static_cast<char>(0x80 | (known ? 0 : kNxDomain)));
    // The counts go in header order: questions, answers, authority, additional. The last two stay
    // zero even if the query carried additional records, because only its question is echoed.
    append16(reply, 1);
    append16(reply, static_cast<std::uint16_t>(records.size()));
    append16(reply, 0);
    append16(reply, 0);
    // Copied as it was sent, with the client's letter case, and placed at offset 12, where the
    // records' name pointers expect it.
    reply.append(query, 12, question_end - 12);
    for (const auto& rdata : records) {
        // The two top bits mark a pointer and the remaining 0x00c is offset 12.
        append16(reply, 0xc00c);  // the name, pointing at the question
        append16(reply, type);
        append16(reply, 1);  // class IN
        // The TTL is a 32-bit field, written as a zero upper half and a lower half of 60 seconds.
        append16(reply, 0);
        append16(reply, 60);  // TTL
        append16(reply, static_cast<std::uint16_t>(rdata.size()));
        reply += rdata;
    }
    return reply;
}

void FakeDnsServer::State::run() {
    for (;;) {
        if (!stop.wait_readable(fd)) {
            return;
        }
        // A fresh buffer for each datagram; anything beyond 1500 bytes is cut off by recvfrom().
        std::string query(1500, '\0');
        sockaddr_storage from{};
        socklen_t from_length = sizeof(from);
        // Readiness can be reported for a datagram the kernel then discards. A blocking read would
        // wait there, out of reach of the stop signal, and the destructor's join would hang.
        const ssize_t n = ::recvfrom(fd, query.data(), query.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &from_length);
        if (n <= 0) {
            continue;
        }
        query.resize(static_cast<std::size_t>(n));
        if (const auto reply = answer(query)) {
            ::sendto(fd, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from),
                     from_length);
        }
    }
}

FakeDnsServer::FakeDnsServer() : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Binding to port 0 lets the kernel choose; getsockname() then overwrites the address with the
    // port actually assigned.
    if (s.fd < 0 || ::bind(s.fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(s.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s.fd >= 0) {
            ::close(s.fd);
        }
        throw std::runtime_error("fake DNS server: cannot bind 127.0.0.1");
    }
    s.port = ntohs(address.sin_port);
    // Started last, when the descriptor and port are final. The reference stays valid because the
    // destructor joins the thread before the state goes.
    s.thread = std::thread([&s] { s.run(); });
}

FakeDnsServer::~FakeDnsServer() {
    // The order matters: the signal wakes the thread, the join waits until it has stopped using
    // the socket, and only then is the descriptor closed.
    state_->stop.raise();
    state_->thread.join();
    ::close(state_->fd);
}

std::uint16_t FakeDnsServer::port() const {
    return state_->port;
}

std::string FakeDnsServer::server() const {
    return "127.0.0.1:" + std::to_string(port());
}

void FakeDnsServer::add(const std::string& name, const std::string& address) {
    const std::string key = normalise(name);
    std::lock_guard lock(state_->mutex);
    if (address.find(':') != std::string::npos) {
        std::array<std::uint8_t, 16> bytes{};
        // Parsed before the table is touched, so a bad address does not leave an empty entry that
        // would make the name known.
        if (::inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) {
            throw std::invalid_argument("fake DNS server: bad IPv6 address " + address);
        }
        state_->aaaa[key].push_back(bytes);
    } else {
        std::array<std::uint8_t, 4> bytes{};
        if (::inet_pton(AF_INET, address.c_str(), bytes.data()) != 1) {
            throw std::invalid_argument("fake DNS server: bad IPv4 address " + address);
        }
        state_->a[key].push_back(bytes);
    }
}

// Works for names without addresses as well, and silence wins over the table. Setting the same
// name twice needs just one call to clear it.
void FakeDnsServer::set_silent(const std::string& name, bool silent) {
    std::lock_guard lock(state_->mutex);
    if (silent) {
        state_->silent.insert(normalise(name));
    } else {
        state_->silent.erase(normalise(name));
    }
}

void FakeDnsServer::set_silent_all(bool silent) {
    std::lock_guard lock(state_->mutex);
    state_->silent_all = silent;
}

std::vector<DnsQuestion> FakeDnsServer::questions() const {
    std::lock_guard lock(state_->mutex);
    return state_->questions;
}

std::size_t FakeDnsServer::question_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->questions.size();
}

// Counts all questions logged since construction, including repeats and unanswered ones, so a
// client's retries add to the total. A count of 0 returns true at once.
bool FakeDnsServer::wait_for_questions(std::size_t count,
                                       std::chrono::milliseconds deadline) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, deadline,
                                    [&] { return state_->questions.size() >= count; });
}

}  // namespace zelto_test::peers
