// The socket under every transfer connection: what it reports of the
// connection and what it sets on it.
#include "engine/tests/speed/transfer/transfer_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/network/socket/loopback_listener.h"
#include "engine/network/socket/tcp_socket.h"

namespace test_manager::common {
namespace {

using Result = network::BaseSocket::OperationResult;

// The -1 start value differs from both on and off, so a failed query cannot pass for a real
// setting.
int nodelay_of(int handle) {
    int value = -1;
    socklen_t size = sizeof(value);
    EXPECT_EQ(::getsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &value, &size), 0);
    return value;
}

// Drives one wrapped socket by hand through connect, handshake and two writes, and checks what
// each step hands to the hooks. The hooks capture locals by reference, so those are declared
// before the socket.
TEST(TransferSocket, ConnectsWithoutSendDelayAndReportsTheConnectionOnce) {
    zelto_test::LoopbackListener listener;
    std::atomic<std::uint64_t> written{0};
    int first_sends = 0;
    std::vector<Connection> connections;
    const TransferSocketHooks hooks{
        .write_counter = &written,
        .on_first_send = [&] { ++first_sends; },
        .on_connection = [&](const Connection& connection) { connections.push_back(connection); }};
    auto socket =
        transfer_socket_wrapper(hooks)(std::make_shared<network::TCPSocket>(listener.options()));

    Result connected = socket->connect();
    // The connect may not finish at once, so it is tried again after each wait for writability.
    // With 500 rounds of at most 10 ms the wait ends after about 5 s.
    for (int i = 0; i < 500 && connected == Result::WouldBlock; ++i) {
        pollfd ready{socket->handle(), POLLOUT, 0};
        ::poll(&ready, 1, 10);
        connected = socket->connect();
    }
    ASSERT_EQ(connected, Result::Done);
    const int accepted = listener.accept();
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(nodelay_of(socket->handle()), 1);

    // The second handshake call also succeeds but must not report the connection again.
    ASSERT_EQ(socket->handshake(), Result::Done);
    ASSERT_EQ(socket->handshake(), Result::Done);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_GE(connections[0].connect_time, 0);

    std::array<std::byte, 3> bytes{};
    for (int i = 0; i < 2; ++i) {
        // Set anew for each write because the call takes the length by reference and may change
        // it. Two writes of 3 bytes give the 6 counted below, with one first-send call.
        std::size_t length = bytes.size();
        ASSERT_EQ(socket->write(bytes.data(), length), Result::Done);
    }
    EXPECT_EQ(written.load(), 6u);
    EXPECT_EQ(first_sends, 1);
    ::close(accepted);
}

}  // namespace
}  // namespace test_manager::common
