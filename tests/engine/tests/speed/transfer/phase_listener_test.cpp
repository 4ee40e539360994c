/*
 * Checks when a ThreadEventListener hands a server's tag to the engine loop. Reply heads go
 * straight into on_headers_complete(); CountingLoop counts the resulting posts and passes them to
 * the test loop, where they update the tag in the shared stats.
 */
#include "engine/tests/speed/transfer/phase_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/forwarding_delegate.h"
#include "support/test_loop.h"

namespace {

using test_manager::common::Headers;

// The test loop, counting what is posted to it.
class CountingLoop final : public zelto_test::ForwardingDelegate {
public:
    using ForwardingDelegate::ForwardingDelegate;

    // Counts first, then forwards, so the task still runs and the test can see its effect on the
    // stats.
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override {
        ++posted;
        return inner_.postTask(task);
    }

    int posted = 0;
};

// The event ids may all be 0, as this test raises no error that would need telling apart.
struct Traits {
    static constexpr event::EventId read_error = 0;
    static constexpr event::EventId write_error = 0;
    static constexpr event::EventId stream_error = 0;
    static constexpr bool cancels_phase = false;
};

struct QuietListener {
    using Traits = ::Traits;
    void reply_received(const Headers&) {}
    void connected(const test_manager::common::Connection&) {}
    void post_event(event::EventId) {}
};

using Listener =
    test_manager::common::ThreadEventListener<test_manager::upload::EventDelegate, QuietListener>;

Headers reply_from(const char* server) {
    Headers reply;
    if (server != nullptr) {
        reply.server = server;
    }
    return reply;
}

// Every reply of a part carries the server's tag; the engine loop gets it
// when it changes, not once per part (each post wakes the engine loop).
TEST(ThreadEventListener, PostsTheServerTagWhenItChangesNotPerReply) {
    zelto_test::TestLoop loop;
    CountingLoop counting(loop.delegate());
    // The listener is created after the objects it is given, so it is destroyed before them.
    QuietListener quiet;
    zelto::pimpl::TestServerBitrateStats stats;
    const test_manager::common::ConnectionId id{};
    auto listener = std::make_unique<Listener>(quiet, stats, counting, id);

    struct Step {
        const char* server;
        int posted;  // posts so far
        std::string tag;
    };
    // A reply without a Server header neither posts nor clears the tag, so the same tag after it
    // is no change. Returning to an earlier tag is one: nginx/1 after other/2 makes the third
    // post.
    const std::vector<Step> steps = {
        {"nginx/1", 1, "nginx/1"}, {"nginx/1", 1, "nginx/1"}, {nullptr, 1, "nginx/1"},
        {"nginx/1", 1, "nginx/1"}, {"other/2", 2, "other/2"}, {"nginx/1", 3, "nginx/1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.server != nullptr ? step.server : "no Server header");
        listener->on_headers_complete(reply_from(step.server));
        EXPECT_EQ(counting.posted, step.posted);
        // The tag is written by the posted task, so the loop has to turn before it is read.
        loop.run_for(std::chrono::milliseconds(5));
        EXPECT_EQ(stats.tag, step.tag);
    }
}

}  // namespace
