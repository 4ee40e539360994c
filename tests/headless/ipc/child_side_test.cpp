// The child's helpers: the Browser connection from the command line, the
// observer handed over by Observe's reply, and frame buffers that the host
// can read but not write or resize, each lent until Done or a close.
#include "headless/libpage_probe/internal/ipc/child_side.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"

namespace {

using namespace page_probe::ipc;

// Each row of the table is one command line. Refused rows must fail with an error containing their
// text, and the accepted row proves the returned connection works by receiving a message from the
// other end.
TEST(ChildSide, FindsTheBrowserConnectionOnItsCommandLine) {
    auto sockets = Connection::socket_pair();
    ASSERT_TRUE(sockets);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    Fd pipe_read(pipe_fds[0]);
    Fd pipe_write(pipe_fds[1]);

    struct Case {
        std::vector<std::string> arguments;
        const char* error;  // null: accepted
    };
    // Only the number is copied here. The pair still owns the socket while the refused rows run.
    const std::string channel = std::to_string(sockets->second.get());
    const Case cases[] = {
        {{"--log-level=3"}, "no --mojo-platform-channel-handle switch"},
        {{"--mojo-platform-channel-handle=x1"}, "bad channel descriptor"},
        {{"--mojo-platform-channel-handle=-1"}, "bad channel descriptor"},
        {{"--mojo-platform-channel-handle=" + std::to_string(pipe_fds[0])}, "is no channel"},
        {{"--window-size=1280,720", "--mojo-platform-channel-handle=" + channel}, nullptr},
    };
    // The accepted row must stay single, because it releases one end of the pair and moves the
    // other away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // The first element stands for the program name. The pointers after it refer to strings
        // inside `cases`, which outlive the call.
        std::vector<const char*> argv{"child"};
        for (const std::string& argument : c.arguments) {
            argv.push_back(argument.c_str());
        }
        auto connection = accept_browser_connection(static_cast<int>(argv.size()), argv.data());
        if (c.error != nullptr) {
            ASSERT_FALSE(connection);
            EXPECT_NE(connection.error().find(c.error), std::string::npos) << connection.error();
            continue;
        }
        ASSERT_TRUE(connection) << connection.error();
        EXPECT_NE(::fcntl(connection->fd(), F_GETFD) & FD_CLOEXEC, 0);
        // Without the release, two owners would close the same descriptor number, and the second
        // close could hit an unrelated file.
        sockets->second.release();  // the connection owns it now
        Connection host(std::move(sockets->first));
        ASSERT_TRUE(host.send(browser::encode(browser::Shutdown{}, 5)));
        auto message = connection->receive_blocking();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->request_id, 5u);
    }
}

TEST(ChildSide, ObserveReplyHandsTheHostTheOtherEndOfTheObserver) {
    auto browser_ends = Connection::pair();
    ASSERT_TRUE(browser_ends);
    auto& [host, child] = *browser_ends;
    // The child answers request 77 on the browser connection and keeps one end of a new pair. The
    // other end travels to the host inside the reply.
    auto child_observer = answer_observe(child, 77);
    ASSERT_TRUE(child_observer);

    auto reply_message = host.receive_blocking();
    ASSERT_TRUE(reply_message);
    EXPECT_EQ(reply_message->request_id, 77u);
    auto reply = browser::decode_reply(*reply_message);
    ASSERT_TRUE(reply) << reply.error().reason;
    Connection host_observer(std::move(std::get<browser::ObserveReply>(*reply).observer));

    // A message sent on the child's end must come out of the descriptor taken from the reply,
    // which shows that the two belong together.
    ASSERT_TRUE(child_observer->send(observer::encode(observer::OnBrowserLog{"ready"})));
    auto log = host_observer.receive_blocking();
    ASSERT_TRUE(log);
    auto decoded = observer::decode_request(*log);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<observer::OnBrowserLog>(*decoded).line, "ready");
}

// The host's view of one lent frame.
struct LentFrame {
    // Holds the region and callbacks descriptors. Dropping the callbacks end counts as returning
    // the buffer, so this object must live as long as the loan.
    observer::OnFrame frame;
    // Also the byte value the test fills the frame's pixels with.
    std::uint64_t request_id;
};

LentFrame receive_frame(Connection& host) {
    auto message = host.receive_blocking();
    EXPECT_TRUE(message);
    const std::uint64_t id = message->request_id;
    auto decoded = observer::decode_request(*message);
    EXPECT_TRUE(decoded) << decoded.error().reason;
    return {std::move(std::get<observer::OnFrame>(*decoded)), id};
}

TEST(FramePool, LendsSealedReadOnlyBuffersUntilDoneOrClose) {
    constexpr std::uint32_t kWidth = 64;
    constexpr std::uint32_t kHeight = 32;
    // Four bytes per BGRA pixel: 64 * 32 * 4 = 8192.
    constexpr std::size_t kBytes = kWidth * kHeight * 4;
    auto pool = FramePool::create(kBytes);
    ASSERT_TRUE(pool);
    auto observer_ends = Connection::pair();
    ASSERT_TRUE(observer_ends);
    auto& [child, host] = *observer_ends;
    const observer::FrameInfo info{5000, observer::PixelFormat::kBgra, kWidth, kHeight};

    std::vector<LentFrame> lent;
    // Ids start at 1 because fresh shared memory reads as zero, so an unwritten buffer could not
    // pass for a filled one.
    for (std::uint64_t id = 1; id <= kFrameBuffers; ++id) {
        auto index = pool->free_buffer();
        ASSERT_TRUE(index);
        std::memset(pool->pixels(*index).data(), static_cast<int>(id), kBytes);
        ASSERT_TRUE(pool->send(*index, info, child, id));
        // Keeping the frame in `lent` holds its callbacks end open. Otherwise the buffer would
        // come back and the pool would never run out.
        lent.push_back(receive_frame(host));
        EXPECT_EQ(lent.back().request_id, id);
    }
    EXPECT_FALSE(pool->free_buffer()) << "every buffer is lent";
    EXPECT_EQ(pool->collect(), 0u);

    for (LentFrame& frame : lent) {
        const int region = frame.frame.region.get();
        // The access mode is a field, not a single bit, and O_RDONLY is zero, so it has to be
        // masked and compared.
        EXPECT_EQ(::fcntl(region, F_GETFL) & O_ACCMODE, O_RDONLY);
        EXPECT_TRUE(has_seals(region, kSizeSeals));
        EXPECT_EQ(::ftruncate(region, 0), -1) << "the host cannot resize it";
        // MAP_SHARED matters: a private writable mapping is allowed on a read-only descriptor,
        // since its writes go to copies.
        EXPECT_EQ(::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, region, 0),
                  MAP_FAILED);
        auto mapping = Mapping::read_only(region, kBytes);
        ASSERT_TRUE(mapping);
        // The last byte, at offset 8191, shows that the mapping covers the whole frame and that
        // each region is the buffer filled for that id.
        EXPECT_EQ(static_cast<std::uint64_t>(mapping->data()[kBytes - 1]), frame.request_id);
    }

    // Done gives the first back, closing unanswered the third.
    Connection first(std::move(lent[0].frame.callbacks));
    // `first` stays open until the test ends, so this return can only come from Done and not from
    // a close.
    ASSERT_TRUE(first.send(frame_callbacks::encode(frame_callbacks::Done{})));
    lent[2].frame.callbacks.reset();
    // The pool notices returns only when it collects them, so all three still count as lent.
    // Collecting then takes back indexes 0 and 2 and leaves index 1.
    EXPECT_EQ(pool->lent_descriptors().size(), 3u);
    const auto returned = pool->collect_returns();
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[0].index, 0u);
    EXPECT_TRUE(returned[0].done);
    EXPECT_EQ(returned[1].index, 2u);
    EXPECT_FALSE(returned[1].done);
    EXPECT_EQ(pool->lent(), 1u);
    EXPECT_EQ(pool->lent_descriptors().size(), 1u);
    ASSERT_TRUE(pool->free_buffer());
}

TEST(FramePool, RefusesALentBufferAndAFrameLargerThanItsBuffers) {
    // One buffer of 16 * 16 * 4 = 1024 bytes.
    auto pool = FramePool::create(16 * 16 * 4, 1);
    ASSERT_TRUE(pool);
    auto observer_ends = Connection::pair();
    ASSERT_TRUE(observer_ends);
    Connection& child = observer_ends->first;

    // 16 * 17 * 4 = 1088 bytes, one row more than the buffer holds. The refusal must leave the
    // buffer free, or the next send would fail.
    const observer::FrameInfo too_large{0, observer::PixelFormat::kBgra, 16, 17};
    EXPECT_EQ(pool->send(0, too_large, child, 1).error(), std::errc::invalid_argument);
    const observer::FrameInfo fits{0, observer::PixelFormat::kBgra, 16, 16};
    ASSERT_TRUE(pool->send(0, fits, child, 1));
    // The same frame fitted a moment ago, so only the loan can refuse it. The unread message keeps
    // the callbacks end open in the socket.
    EXPECT_EQ(pool->send(0, fits, child, 2).error(), std::errc::invalid_argument);
}

}  // namespace
