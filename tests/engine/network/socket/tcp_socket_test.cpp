#include "engine/network/socket/tcp_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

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
    for (int i = 0; i < 500 && result == Result::WouldBlock; ++i) {
        pollfd ready{socket.handle(), POLLOUT, 0};
        ::poll(&ready, 1, 10);
        result = socket.connect();
    }
    return result;
}

// Reads until something other than WouldBlock comes back.
Result read_blocking(TCPSocket& socket, std::byte* buffer, std::size_t& length) {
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
    return Result::WouldBlock;
}

TEST(TcpSocket, ConnectsWritesReadsAndCloses) {
    zelto_test::LoopbackListener listener;
    TCPSocket socket(listener.options());
    EXPECT_EQ(socket.state(false), State::Pending);

    std::size_t none = 4;
    std::array<std::byte, 8> buffer{};
    EXPECT_EQ(socket.read(buffer.data(), none), Result::Failed) << "read before connect";
    EXPECT_EQ(socket.write(buffer.data(), none), Result::Failed) << "write before connect";

    ASSERT_EQ(connect_blocking(socket), Result::Done);
    EXPECT_EQ(socket.state(false), State::Open);
    EXPECT_EQ(socket.connect(), Result::Done) << "a second connect of an open socket";
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);

    std::size_t zero = 0;
    EXPECT_EQ(socket.write(buffer.data(), zero), Result::Done);
    EXPECT_EQ(socket.read(buffer.data(), zero), Result::Done);

    std::size_t length = 5;
    ASSERT_EQ(socket.write(reinterpret_cast<const std::byte*>("hello"), length), Result::Done);
    EXPECT_EQ(length, 5u);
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

    EXPECT_EQ(socket.close(), Result::Done);
    EXPECT_EQ(socket.state(false), State::Closed);
    EXPECT_EQ(socket.state(true), State::Closed);
    EXPECT_EQ(socket.connect(), Result::Failed);
}

TEST(TcpSocket, RefusedConnectEndsFailedAndClosed) {
    utils::network::SocketOptions options;
    {
        zelto_test::LoopbackListener listener;
        options = listener.options();
    }  // nobody listens on that port any more
    TCPSocket socket(options);
    EXPECT_EQ(connect_blocking(socket), Result::Failed);
    EXPECT_EQ(socket.state(false), State::Closed);
}

TEST(TcpSocket, ProbeNoticesAnIdlePeerThatClosedButKeepsUnreadBytes) {
    zelto_test::LoopbackListener listener;
    TCPSocket unread(listener.options());
    TCPSocket closed(listener.options());
    ASSERT_EQ(connect_blocking(unread), Result::Done);
    const int unread_peer = listener.accept();
    ASSERT_EQ(connect_blocking(closed), Result::Done);
    const int closed_peer = listener.accept();
    ASSERT_GE(unread_peer, 0);
    ASSERT_GE(closed_peer, 0);

    ASSERT_EQ(::send(unread_peer, "x", 1, 0), 1);
    ::close(closed_peer);
    // Give the loopback a moment to deliver the byte and the end of stream.
    for (int i = 0; i < 100 && closed.state(true) != State::Closed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(closed.state(true), State::Closed);
    EXPECT_EQ(unread.state(true), State::Open);
    EXPECT_EQ(closed.state(false), State::Closed) << "the probe's finding stays";
    ::close(unread_peer);
}

TEST(TcpSocket, MissingAddressOrPortThrows) {
    utils::network::SocketOptions options;
    options.port = 80;
    EXPECT_THROW(TCPSocket{options}, std::bad_optional_access);
    options.port.reset();
    options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
    EXPECT_THROW(TCPSocket{options}, std::bad_optional_access);
}

}  // namespace
