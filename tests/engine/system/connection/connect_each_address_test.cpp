#include "engine/system/connection/connect_each_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/network/socket/run_task.h"
#include "engine/runtime/async/async_context.h"
#include "support/test_loop.h"

namespace {

using utils::network::IpAddress;

IpAddress loopback(std::uint8_t last) {
    return IpAddress::ipv4({127, 0, 0, last});
}

// A listener on one loopback address; `port` 0 picks a free one.
class Listener {
public:
    Listener(std::uint8_t last, std::uint16_t port) {
        handle_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(0x7f000000u | last);
        address.sin_port = htons(port);
        socklen_t size = sizeof(address);
        // The calls depend on each other, and the chain stops at the first that fails. getsockname
        // overwrites the address with the one really bound, which is the only way to learn the
        // port when 0 was asked for.
        if (handle_ < 0 || ::bind(handle_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(handle_, 8) != 0 ||
            ::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("listener on 127.0.0." + std::to_string(last));
        }
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(handle_); }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::uint16_t port() const { return port_; }
    // True when a connection is waiting in the backlog now.
    bool has_pending() const {
        // The zero timeout makes this a look at the present state without waiting. Nothing here
        // accepts, so a connection that was made stays visible.
        pollfd ready{handle_, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }

private:
    int handle_ = -1;
    std::uint16_t port_ = 0;
};

// The arguments of one connect call, kept as the address's text so that they can be compared after
// the call is over.
struct Attempt {
    std::string address;
    std::uint32_t port;
    std::uint64_t timeout;
};

// A connect that answers from a script and records what it was asked.
network::AddressConnect scripted(std::vector<std::uint32_t> answers,
                                 std::vector<Attempt>& attempts) {
    // The answers live in the closure and the attempts are held by reference, so both must outlive
    // the tasks made from it. The tests keep them in local variables declared before the run.
    return [answers = std::move(answers), &attempts](
               const IpAddress& address, std::uint32_t port,
               std::uint64_t timeout) -> utils::async::Task<std::uint32_t> {
        attempts.push_back({address.to_string(), port, timeout});
        // The attempt is recorded before this check, so a call beyond the script is counted as
        // well. With answers {0} the first call returns 0; the second makes the size 2, which is
        // more than 1, and throws.
        if (attempts.size() > answers.size()) {
            throw std::runtime_error("unexpected connect");
        }
        co_return answers[attempts.size() - 1];
    };
}

// The text of the exception the task ended with, "none" without one.
utils::async::Task<std::string> failure_of(utils::async::Task<bool> task) {
    // An exception from the task is rethrown at the co_await, so that is what has to stand inside
    // the try. Turning it into text lets the test compare it like any other result.
    try {
        co_await task;
    } catch (const std::exception& error) {
        co_return std::string(error.what());
    }
    co_return std::string("none");
}

TEST(ConnectEachAddress, WalksInKeyOrderUntilOneConnects) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> answers;
        bool connected;
        std::vector<std::string> tried;
    };
    const network::ResolvedAddresses addresses = {
        {2, loopback(3)}, {0, loopback(1)}, {1, loopback(2)}};
    // The answers are used up one per attempt. In the third case 2 and 7 are not zero and still do
    // not count, so the walk goes on to 127.0.0.3. A walk that went too far would run past the
    // script and throw.
    const std::vector<Case> cases = {
        {"first connects", {1}, true, {"127.0.0.1"}},
        {"refuse then accept: the third is not tried", {0, 1}, true, {"127.0.0.1", "127.0.0.2"}},
        {"only 1 counts as connected", {2, 7, 1}, true, {"127.0.0.1", "127.0.0.2", "127.0.0.3"}},
        {"none connects", {0, 0, 0}, false, {"127.0.0.1", "127.0.0.2", "127.0.0.3"}},
    };
    zelto_test::TestLoop loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Attempt> attempts;
        const auto connect = scripted(c.answers, attempts);
        const auto result = zelto_test::run_to_end(
            loop, network::connect_each_address(addresses, 443, 2500, connect));
        EXPECT_EQ(result, c.connected);
        std::vector<std::string> tried;
        for (const Attempt& attempt : attempts) {
            tried.push_back(attempt.address);
            // Every attempt must get the same port and the full timeout; the 2500 is not divided
            // among the addresses.
            EXPECT_EQ(attempt.port, 443u);
            EXPECT_EQ(attempt.timeout, 2500u);
        }
        EXPECT_EQ(tried, c.tried);
    }
}

TEST(ConnectEachAddress, AnEmptyMapConnectsNothing) {
    zelto_test::TestLoop loop;
    std::vector<Attempt> attempts;
    // With no answers at all, a single call would throw, so the false below can only come from a
    // walk that tried nothing.
    const auto connect = scripted({}, attempts);
    EXPECT_EQ(zelto_test::run_to_end(loop, network::connect_each_address({}, 80, 1000, connect)),
              false);
    EXPECT_TRUE(attempts.empty());
}

TEST(ConnectEachAddress, AConnectsExceptionReachesTheAwaiter) {
    zelto_test::TestLoop loop;
    std::vector<Attempt> attempts;
    const auto connect = scripted({0}, attempts);  // the second connect throws
    const network::ResolvedAddresses addresses = {{0, loopback(1)}, {1, loopback(2)}};
    EXPECT_EQ(zelto_test::run_to_end(
                  loop, failure_of(network::connect_each_address(addresses, 80, 1000, connect))),
              "unexpected connect");
    EXPECT_EQ(attempts.size(), 2u);
}

TEST(ConnectEachAddress, RealSocketsRefusedThenAccepted) {
    zelto_test::TestLoop loop;
    utils::event_loop::AsyncScope root;
    // 127.0.0.1 refuses on the port that 127.0.0.2 and 127.0.0.3 listen on.
    Listener second(2, 0);
    // The third listener shares the second's port, so it would accept as well. Only stopping at
    // the first success keeps its backlog empty.
    Listener third(3, second.port());
    const network::ResolvedAddresses addresses = {
        {0, loopback(1)}, {1, loopback(2)}, {2, loopback(3)}};

    const auto result = zelto_test::run_to_end(
        loop, network::connect_each_address(addresses, second.port(), 5000, root));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(second.has_pending());
    EXPECT_FALSE(third.has_pending()) << "the walk stops at the first connect";
}

TEST(ConnectSocketAddress, Outcomes) {
    zelto_test::TestLoop loop;
    utils::event_loop::AsyncScope root;
    Listener open(1, 0);
    struct Case {
        const char* name;
        std::uint32_t port;
        std::uint32_t result;
    };
    // The last case adds 65536 to a port that is open. Cut to 16 bits, a value such as 65536 +
    // 40000 would become 40000 again and connect, so the result 0 shows that the range is checked
    // first.
    const Case cases[] = {
        {"accepted", open.port(), network::kAddressConnected},
        {"not a port", 0, 0},
        {"beyond 16 bits", 65536u + open.port(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zelto_test::run_to_end(
                      loop, network::connect_socket_address(loopback(1), c.port, 5000, root)),
                  c.result);
    }

    // A caller cancelled before the connect: no connection is made.
    utils::event_loop::AsyncScope cancelled;
    // The scope is cancelled before the call starts, so the connect meets a caller that has
    // already given up.
    cancelled.cancel(utils::event_loop::ResumeReason::Interrupted);
    Listener untouched(4, 0);
    EXPECT_EQ(zelto_test::run_to_end(loop, network::connect_socket_address(
                                               loopback(4), untouched.port(), 5000, cancelled)),
              0u);
    // The result 0 alone could also mean a refused connect; the empty backlog shows that the
    // listener was not contacted.
    EXPECT_FALSE(untouched.has_pending());
}

}  // namespace
