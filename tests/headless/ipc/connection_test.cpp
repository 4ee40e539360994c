// Messages over a socket pair: descriptors travel with them, large payloads
// go through a sealed memfd, a datagram that breaks the format is refused
// with its descriptors closed, and a peer that stops reading is given up.
#include "headless/libpage_probe/internal/ipc/connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <variant>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/internal/ipc/shared_memory.h"
#include "headless/open_descriptors.h"

namespace {

using namespace page_probe::ipc;
using headless_test::open_descriptors;

// Copied byte for byte into datagrams, so field order and widths must match the wire header. Four
// 32-bit fields and one 64-bit field make 24 bytes without padding, the 24 that the cases below
// add to payload sizes.
struct RawHeader {
    // Counts header and payload together, even when the payload lies in a memfd: 8 inline bytes
    // give 32.
    std::uint32_t size;
    std::uint32_t ordinal;
    std::uint32_t flags;
    std::uint32_t reserved;
    std::uint64_t request_id;
};

// Sends `bytes` with `fds` as one datagram, bypassing Connection's checks.
void send_raw(int socket, const std::vector<std::byte>& bytes, const std::vector<int>& fds) {
    // iovec has no const form, but sendmsg only reads from the buffer.
    iovec iov{const_cast<std::byte*>(bytes.data()), bytes.size()};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    // Room for 16 descriptors, so `fds` must not hold more. The alignment is needed because the
    // CMSG macros treat the start of the buffer as a cmsghdr.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)];
    if (!fds.empty()) {
        msg.msg_control = control;
        // The buffer length includes the padding after the data, while cmsg_len below leaves it
        // out.
        msg.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
        cmsg->cmsg_level = SOL_SOCKET;
        cmsg->cmsg_type = SCM_RIGHTS;
        cmsg->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(cmsg), fds.data(), sizeof(int) * fds.size());
    }
    // MSG_NOSIGNAL turns a closed peer into an error here instead of a SIGPIPE that would end the
    // test program.
    ASSERT_GE(::sendmsg(socket, &msg, MSG_NOSIGNAL), 0) << std::strerror(errno);
}

// Appends zero bytes as payload and leaves header.size as given, so a case can make the two
// disagree.
std::vector<std::byte> datagram(RawHeader header, std::size_t payload_bytes) {
    std::vector<std::byte> bytes(sizeof header + payload_bytes);
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// With `seals` 0 the memory stays unsealed, which one of the refused cases needs.
Fd sealed_payload(std::size_t size, unsigned seals) {
    auto memory = create_memory(size, "test-payload");
    EXPECT_TRUE(memory);
    if (seals != 0) {
        EXPECT_TRUE(add_seals(memory->get(), seals));
    }
    return std::move(*memory);
}

TEST(Connection, PayloadsOfEverySizeArriveWhole) {
    auto ends = Connection::pair();
    ASSERT_TRUE(ends);
    auto& [sender, receiver] = *ends;
    // Taken once the pair is open, so any later difference is a descriptor left behind by sending
    // or receiving.
    const int descriptors = open_descriptors();
    // Covers the empty script and two lengths one byte apart just under the inline limit, where
    // the bytes added by encoding decide how the payload travels.
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, kMaxInlinePayload - 24,
                             kMaxInlinePayload - 23, std::size_t{1} << 20, std::size_t{8} << 20}) {
        SCOPED_TRACE(size);
        std::string script(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // A repeating alphabet shows lost or shifted bytes that a constant fill would hide:
            // index 27 must be 'b'.
            script[i] = static_cast<char>('a' + i % 26);
        }
        ASSERT_TRUE(sender.send(browser::encode(browser::ExecuteJavaScript{script}, 42)));
        // Sender and receiver share this thread, so output still queued here would leave
        // receive_blocking waiting forever.
        ASSERT_TRUE(sender.flush_all());
        auto message = receiver.receive_blocking();
        ASSERT_TRUE(message) << message.error().reason;
        EXPECT_EQ(message->request_id, 42u);
        EXPECT_EQ(message->flags, kExpectsResponse) << "the memfd flag stays inside";
        EXPECT_TRUE(message->handles.empty()) << "the payload's memfd is not a handle";
        auto request = browser::decode_request(*message);
        ASSERT_TRUE(request) << request.error().reason;
        EXPECT_EQ(std::get<browser::ExecuteJavaScript>(*request).script, script);
    }
    EXPECT_EQ(open_descriptors(), descriptors);
}

TEST(Connection, DescriptorsTravelWithTheirMessage) {
    auto ends = Connection::pair();
    ASSERT_TRUE(ends);
    auto& [sender, receiver] = *ends;
    Fd sent(::eventfd(7, EFD_CLOEXEC));
    // Read before the send, because `sent` gives up its descriptor when it is moved into the
    // reply.
    struct stat before {};
    ::fstat(sent.get(), &before);
    ASSERT_TRUE(sender.send(browser::encode(browser::ObserveReply{std::move(sent)}, 1)));
    auto message = receiver.receive_blocking();
    ASSERT_TRUE(message);
    ASSERT_EQ(message->handles.size(), 1u);
    struct stat after {};
    ::fstat(message->handles[0].get(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Close-on-exec belongs to a descriptor, not to the open file, so it does not travel and has
    // to be set on the receiving side.
    EXPECT_NE(::fcntl(message->handles[0].get(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST(Connection, RefusesDatagramsThatBreakTheFormatAndClosesTheirDescriptors) {
    // Used where the seals should be in order, so that only the size can cause the refusal.
    constexpr unsigned kAllSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;
    // Eight bytes over the inline limit, so a payload of this size belongs in memory.
    constexpr std::size_t kLarge = kMaxInlinePayload + 8;
    struct Case {
        const char* what;
        std::function<void(int socket)> send;
        // Text that must occur in the error, so a datagram refused for a different reason fails
        // the test.
        const char* reason;
    };
    const Case cases[] = {
        {"shorter than a header", [](int s) { send_raw(s, std::vector<std::byte>(10), {}); },
         "shorter than a header"},
        {"size differs from the datagram",
         [](int s) {
             // The datagram really has 24 + 8 = 32 bytes.
             send_raw(s, datagram({40, 6, 0, 0, 0}, 8), {});
         },
         "header says 40"},
        {"reserved field set",
         [](int s) {
             // The size is right here, leaving the reserved field as the only fault.
             send_raw(s, datagram({32, 6, 0, 1, 0}, 8), {});
         },
         "malformed header"},
        {"unknown flag",
         [](int s) {
             send_raw(s, datagram({32, 6, 8, 0, 0}, 8), {});
         },
         "malformed header"},
        {"request and reply at once",
         [](int s) {
             send_raw(s, datagram({32, 6, 3, 0, 0}, 8), {});
         },
         "malformed header"},
        {"memory payload without its memfd",
         [](int s) {
             // Only the 24 header bytes are sent, with no descriptor to supply the promised
             // payload.
             send_raw(s, datagram({24 + kLarge, 1, 5, 0, 0}, 0), {});
         },
         "malformed memory payload"},
        {"memory payload that is not sealed",
         [](int s) {
             Fd memory = sealed_payload(kLarge, 0);
             // The message in flight keeps its own reference to the memory, so `memory` may close
             // when the lambda returns.
             send_raw(s, datagram({24 + kLarge, 1, 5, 0, 0}, 0), {memory.get()});
         },
         "not sealed"},
        {"memory payload that can still shrink",
         [](int s) {
             // Without the shrink seal a sender could truncate the memory after the receiver
             // mapped it, and reading past the new end raises SIGBUS.
             Fd memory = sealed_payload(kLarge, F_SEAL_GROW | F_SEAL_WRITE);
             send_raw(s, datagram({24 + kLarge, 1, 5, 0, 0}, 0), {memory.get()});
         },
         "not sealed"},
        {"memory payload of another size",
         [](int s) {
             Fd memory = sealed_payload(kLarge + 8, kAllSeals);
             send_raw(s, datagram({24 + kLarge, 1, 5, 0, 0}, 0), {memory.get()});
         },
         "size differs"},
        {"small payload sent in memory",
         [](int s) {
             Fd memory = sealed_payload(16, kAllSeals);
             send_raw(s, datagram({24 + 16, 1, 5, 0, 0}, 0), {memory.get()});
         },
         "memory payload of 16 bytes"},
        {"too many descriptors",
         [](int s) {
             // `fds` holds bare numbers, so `owned` must keep the descriptors open until send_raw
             // has passed them on.
             std::vector<Fd> owned;
             std::vector<int> fds;
             for (std::size_t i = 0; i < kMaxHandles + 1; ++i) {
                 owned.emplace_back(::eventfd(0, EFD_CLOEXEC));
                 fds.push_back(owned.back().get());
             }
             send_raw(s, datagram({32, 6, 0, 0, 0}, 8), fds);
         },
         "too many descriptors"},
        {"datagram larger than a message",
         [](int s) {
             RawHeader header{static_cast<std::uint32_t>(24 + kLarge), 1, 0, 0, 0};
             send_raw(s, datagram(header, kLarge), {});
         },
         "larger than a message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pair for each case keeps one bad datagram from affecting the next.
        auto sockets = Connection::socket_pair();
        ASSERT_TRUE(sockets);
        Connection receiver(std::move(sockets->second));
        // Counted before the send. The kernel installs passed descriptors in this process on
        // receipt, so a refusal that forgot to close them would raise the count.
        const int descriptors = open_descriptors();
        c.send(sockets->first.get());
        auto received = receiver.receive();
        ASSERT_FALSE(received);
        EXPECT_EQ(received.error().kind, ReceiveError::Kind::kBadMessage);
        EXPECT_NE(received.error().reason.find(c.reason), std::string::npos)
            << received.error().reason;
        EXPECT_EQ(open_descriptors(), descriptors) << "descriptors of the refused datagram";
    }
}

TEST(Connection, ReportsAnEmptySocketAndAClosedPeer) {
    auto ends = Connection::pair();
    ASSERT_TRUE(ends);
    auto& [sender, receiver] = *ends;
    auto nothing = receiver.receive();
    // The outer result holds no error and the inner one is empty: an idle socket is not a failure.
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(*nothing);

    ASSERT_TRUE(sender.send(browser::encode(browser::Shutdown{}, 1)));
    sender.close();
    auto last = receiver.receive();
    ASSERT_TRUE(last && *last) << "a message sent before the close still arrives";
    auto closed = receiver.receive();
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().kind, ReceiveError::Kind::kClosed);

    // Tests the sending direction, which needs a new pair because `sender` above is already
    // closed.
    auto lone = Connection::pair();
    ASSERT_TRUE(lone);
    lone->second.close();
    auto sent = lone->first.send(browser::encode(browser::Shutdown{}, 1));
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error(), std::errc::broken_pipe);
}

TEST(Connection, QueuesWhatTheSocketCannotTakeInOrderAndGivesUpOnAPeerThatStopsReading) {
    auto ends = Connection::pair();
    ASSERT_TRUE(ends);
    auto& [sender, receiver] = *ends;
    std::uint64_t sent = 0;
    std::expected<void, std::error_code> result;
    // Each message carries its own sequence number. A message that finds the socket full is queued
    // and still counts as sent, so the loop ends only when the queue is full too.
    while ((result = sender.send(observer::encode(observer::OnBrowserLog{std::to_string(sent)})))) {
        ++sent;
    }
    EXPECT_EQ(result.error(), std::errc::no_buffer_space);
    EXPECT_TRUE(sender.has_pending_output());
    // The socket took some messages before queueing began, so the total exceeds the queue limit
    // alone.
    EXPECT_GT(sent, kMaxQueuedDatagrams);

    std::uint64_t received = 0;
    // Each round flushes what the socket can take, then reads until it is empty to make room for
    // the next flush.
    while (received < sent) {
        ASSERT_TRUE(sender.flush());
        for (;;) {
            auto message = receiver.receive();
            ASSERT_TRUE(message);
            if (!*message) {
                break;
            }
            auto log = observer::decode_request(**message);
            ASSERT_TRUE(log);
            // Comparing with the running count catches a lost, repeated or reordered message at
            // once.
            ASSERT_EQ(std::get<observer::OnBrowserLog>(*log).line, std::to_string(received));
            ++received;
        }
    }
    EXPECT_FALSE(sender.has_pending_output());
}

}  // namespace
