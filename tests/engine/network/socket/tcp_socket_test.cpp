/*
 * Drives a TCPSocket against a real peer on the loopback, from Pending through Open to Closed. Its
 * operations return WouldBlock instead of waiting, so two helpers poll the handle and repeat the
 * call until it settles. The peer is a plain handle taken from the listener, which each test
 * closes itself, letting it send bytes, end the stream or reset it at a chosen moment. Refused
 * connects, the probing form of state and incomplete options are covered too.
 */
#include "engine/network/socket/tcp_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "loopback_listener.h"

namespace {

using network::BaseSocket;
using network::TCPSocket;
using Result = BaseSocket::OperationResult;
using State = BaseSocket::State;

// Calls connect until it stops asking to wait for the socket to become
// writable.
Result connect_blocking(TCPSocket& socket) {
    Result result = socket.connect();
    // At most 500 polls of 10 ms, about five seconds. The poll's result is ignored because calling
    // connect again is what finds out how the attempt ended.
    for (int i = 0; i < 500 && result == Result::WouldBlock; ++i) {
        pollfd ready{socket.handle(), POLLOUT, 0};
        ::poll(&ready, 1, 10);
        result = socket.connect();
    }
    return result;
}

// Reads until something other than WouldBlock comes back.
Result read_blocking(TCPSocket& socket, std::byte* buffer, std::size_t& length) {
    // length is the capacity going in and the byte count coming out, so it is restored before each
    // try.
    const std::size_t size = length;
    for (int i = 0; i < 500; ++i) {
        length = size;
        const Result result = socket.read(buffer, length);
        if (result != Result::WouldBlock) {
            return result;
        }
        pollfd ready{socket.handle(), POLLIN, 0};
        ::poll(&ready, 1, 10);
    }
    // Giving up with WouldBlock makes the caller's check fail instead of hanging the run.
    return Result::WouldBlock;
}

TEST(TcpSocket, ConnectsWritesReadsAndCloses) {
    zelto_test::LoopbackListener listener;
    TCPSocket socket(listener.options());
    EXPECT_EQ(socket.state(false), State::Pending);

    // A nonzero length, so the failures below come from the missing connection and not from an
    // empty request.
    std::size_t none = 4;
    std::array<std::byte, 8> buffer{};
    EXPECT_EQ(socket.read(buffer.data(), none), Result::Failed) << "read before connect";
    EXPECT_EQ(socket.write(buffer.data(), none), Result::Failed) << "write before connect";

    ASSERT_EQ(connect_blocking(socket), Result::Done);
    EXPECT_EQ(socket.state(false), State::Open);
    EXPECT_EQ(socket.connect(), Result::Done) << "a second connect of an open socket";
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);

    // Empty requests finish at once. The peer has sent nothing yet, so a read that went on to wait
    // for data would give WouldBlock, as the one further down does.
    std::size_t zero = 0;
    EXPECT_EQ(socket.write(buffer.data(), zero), Result::Done);
    EXPECT_EQ(socket.read(buffer.data(), zero), Result::Done);

    std::size_t length = 5;
    ASSERT_EQ(socket.write(reinterpret_cast<const std::byte*>("hello"), length), Result::Done);
    EXPECT_EQ(length, 5u);
    // Zeroed and larger than the five bytes expected, so the text is terminated for the string
    // comparison.
    char received[8] = {};
    ASSERT_EQ(::recv(peer, received, sizeof(received), 0), 5);
    EXPECT_STREQ(received, "hello");

    // Nothing to read yet: the socket asks to wait for readability.
    length = buffer.size();
    EXPECT_EQ(socket.read(buffer.data(), length), Result::WouldBlock);
    EXPECT_EQ(socket.wait_events(), 1);

    ASSERT_EQ(::send(peer, "abc", 3, 0), 3);
    length = buffer.size();
    ASSERT_EQ(read_blocking(socket, buffer.data(), length), Result::Done);
    EXPECT_EQ(length, 3u);

    // The peer ends the stream: Done with no bytes, not a failure.
    ::close(peer);
    length = buffer.size();
    EXPECT_EQ(read_blocking(socket, buffer.data(), length), Result::Done);
    EXPECT_EQ(length, 0u);

    // Closing is final: both forms of state agree, and connect fails instead of opening the socket
    // again.
    EXPECT_EQ(socket.close(), Result::Done);
    EXPECT_EQ(socket.state(false), State::Closed);
    EXPECT_EQ(socket.state(true), State::Closed);
    EXPECT_EQ(socket.connect(), Result::Failed);
}

TEST(TcpSocket, RefusedConnectEndsFailedAndClosed) {
    utils::network::SocketOptions options;
    {
        zelto_test::LoopbackListener listener;
        // The options keep the port number after the listener's destructor has closed its handle,
        // so the connect below is refused.
        options = listener.options();
    }  // nobody listens on that port any more
    TCPSocket socket(options);
    EXPECT_EQ(connect_blocking(socket), Result::Failed);
    EXPECT_EQ(socket.state(false), State::Closed);
}

TEST(TcpSocket, ProbeNoticesAnIdlePeerThatClosedOrResetButKeepsQuietAndUnreadOnes) {
    enum class Peer { Quiet, SentAByte, Closed, Reset };
    struct Case {
        const char* name;
        Peer peer;
        State expected;
    };
    // Unread data counts as life: a peer that sent a byte leaves the socket Open, while an end of
    // stream or a reset closes it.
    const Case cases[] = {
        {"quiet", Peer::Quiet, State::Open},
        {"sent a byte", Peer::SentAByte, State::Open},
        {"closed", Peer::Closed, State::Closed},
        {"reset", Peer::Reset, State::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LoopbackListener listener;
        TCPSocket socket(listener.options());
        ASSERT_EQ(connect_blocking(socket), Result::Done);
        int peer = listener.accept();
        ASSERT_GE(peer, 0);
        if (c.peer == Peer::SentAByte) {
            ASSERT_EQ(::send(peer, "x", 1, 0), 1);
        } else if (c.peer == Peer::Reset) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end of
            // stream.
            const linger abort{.l_onoff = 1, .l_linger = 0};
            ASSERT_EQ(::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
        }
        // The exchange leaves -1 behind, so the cleanup at the end of the loop does not close the
        // handle twice.
        if (c.peer == Peer::Closed || c.peer == Peer::Reset) {
            ::close(std::exchange(peer, -1));
        }
        // Give the loopback a moment to deliver the byte, the end or the reset.
        for (int i = 0; i < 20 && socket.state(true) != c.expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(socket.state(true), c.expected);
        // Asked after the probe, since the plain form only repeats what is already known.
        EXPECT_EQ(socket.state(false), c.expected) << "the probe's finding stays";
        if (c.expected == State::Open) {
            // A probe that finds the connection alive must not leave an error behind.
            EXPECT_EQ(socket.last_error(), 0);
        }
        if (peer >= 0) {
            ::close(peer);
        }
    }
}

TEST(TcpSocket, MissingAddressOrPortThrows) {
    utils::network::SocketOptions options;
    options.port = 80;
    // The braces matter: with parentheses the statement would declare a variable named options
    // instead of constructing from it. First the address is missing, then the port, and each alone
    // is enough to throw.
    EXPECT_THROW(TCPSocket{options}, std::bad_optional_access);
    options.port.reset();
    options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
    EXPECT_THROW(TCPSocket{options}, std::bad_optional_access);
}

}  // namespace
