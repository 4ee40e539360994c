// The shell's side of the library's channels, with the test as the library.
#include "browser_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/internal/ipc/shared_memory.h"

namespace {

namespace hs = headless_shell;
namespace ipc = page_probe::ipc;

// With four bytes per pixel, a frame of 8 by 4 takes 128 bytes, so its last byte has index 127.
constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kHeight = 4;

// Holds the library's end of a connection pair while the service has the other end. The handlers
// only record and answer at once. Service and test share one thread, so a test sends a request
// first and then runs the loop through next() or run_until() to see the effect.
class BrowserServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto ends = ipc::Connection::pair();
        ASSERT_TRUE(ends);
        library_ = std::move(ends->first);
        // The service can only be built once the pair exists, hence the optional.
        service_.emplace(
            loop_, std::move(ends->second), log_, kWidth, kHeight,
            hs::BrowserService::Handlers{
                .observe =
                    [this](const hs::ObserveRequest& request, std::function<void()> answer) {
                        // The request is recorded before the answer goes out, so a test that has
                        // seen the reply can read observed_ without waiting further.
                        observed_.push_back(request);
                        answer();
                    },
                .execute =
                    [this](const std::string& script, std::function<void(std::string)> done) {
                        scripts_.push_back(script);
                        done("result of " + script);
                    },
                .shutdown = [this] { ++shutdowns_; },
                .disconnected = [this] { ++disconnects_; },
            });
        log_.forward_to([this](const std::string& line) { logged_.push_back(line); });
    }

    // Runs the shell's loop until `done` holds (checked every millisecond).
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool reached = false;
        // The check has to be a named std::function because it schedules itself again. It refers
        // to locals of this method, which is sound because it quits without adding a new timer:
        // none is pending once run() returns.
        std::function<void()> check = [&] {
            // The condition is tested before the deadline, so one that comes true at the very last
            // check still counts. After ten seconds without it the result is false.
            reached = done();
            if (reached || std::chrono::steady_clock::now() > deadline) {
                loop_.quit();
                return;
            }
            loop_.add_timer(std::chrono::milliseconds(1), check);
        };
        loop_.add_timer(std::chrono::milliseconds(0), check);
        loop_.run();
        return reached;
    }

    // The next message on `connection`, the shell's loop running meanwhile.
    std::optional<ipc::Message> next(ipc::Connection& connection) {
        std::optional<ipc::Message> message;
        run_until([&] {
            auto received = connection.receive();
            // A receive has three outcomes: an error, nothing yet, or a message. An error is
            // recorded as a failure and ends the wait at once instead of using up the deadline.
            // Both an error and a timeout return an empty optional, so callers must check it.
            if (!received) {
                ADD_FAILURE() << "receive: " << received.error().reason;
                return true;
            }
            if (*received) {
                message = std::move(**received);
            }
            return message.has_value();
        });
        return message;
    }

    // Does the handshake the other tests start from: sends Observe as request 5, expects the reply
    // to carry the same id, and turns the handle in that reply into the connection on which page
    // events and frames arrive. It uses EXPECT because ASSERT can't be used in a function that
    // returns a value.
    ipc::Connection observe() {
        EXPECT_TRUE(library_.send(ipc::browser::encode(
            ipc::browser::Observe{"https://page.test/", "https://base.test/", "text"}, 5)));
        auto reply = next(library_);
        EXPECT_TRUE(reply);
        EXPECT_EQ(reply->request_id, 5u);
        auto decoded = ipc::browser::decode_reply(*reply);
        EXPECT_TRUE(decoded);
        return ipc::Connection(std::move(std::get<ipc::browser::ObserveReply>(*decoded).observer));
    }

    // The loop and the log are declared before the service that is given them, so they are
    // destroyed after it.
    hs::PollLoop loop_;
    hs::ShellLog log_;
    ipc::Connection library_;
    std::optional<hs::BrowserService> service_;
    std::vector<hs::ObserveRequest> observed_;
    std::vector<std::string> scripts_;
    std::vector<std::string> logged_;
    int shutdowns_ = 0;
    int disconnects_ = 0;
};

TEST_F(BrowserServiceTest, ServesObserveScriptsAndShutdown) {
    EXPECT_FALSE(service_->observer_connected());
    ipc::Connection observer = observe();
    ASSERT_EQ(observed_.size(), 1u);
    EXPECT_EQ(observed_[0].url, "https://page.test/");
    EXPECT_EQ(observed_[0].second_url, "https://base.test/");
    EXPECT_EQ(observed_[0].text, "text");
    EXPECT_TRUE(service_->observer_connected());

    ASSERT_TRUE(library_.send(ipc::browser::encode(ipc::browser::ExecuteJavaScript{"1+2"}, 6)));
    auto reply = next(library_);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->request_id, 6u);
    auto result = ipc::browser::decode_reply(*reply);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<ipc::browser::ExecuteJavaScriptReply>(*result).result, "result of 1+2");

    // The shutdown handler gets no callback to answer with, so the reply comes from the service
    // itself.
    ASSERT_TRUE(library_.send(ipc::browser::encode(ipc::browser::Shutdown{}, 7)));
    auto shutdown = next(library_);
    ASSERT_TRUE(shutdown);
    EXPECT_EQ(shutdown->request_id, 7u);
    EXPECT_TRUE(ipc::browser::decode_reply(*shutdown));
    EXPECT_EQ(shutdowns_, 1);
    // The library's end is still open here, so an orderly shutdown must not be reported as a
    // disconnect.
    EXPECT_EQ(disconnects_, 0);
}

TEST_F(BrowserServiceTest, PageEventsGoToTheObserver) {
    // Before Observe there is nowhere to send them.
    service_->console_message({2, "early", 1, "x"});
    // The early message has to be dropped and not kept for later: if it were queued, it would
    // arrive first and got[0] below would not be the page load.
    ipc::Connection observer = observe();

    // The four numbers all differ, so two fields swapped on the way would show up in the checks
    // below.
    service_->page_loaded({120, 80, 4096, 404});
    service_->page_load_failed();
    service_->console_message({2, "warning text", 8, "https://page.test/console.html"});
    service_->page_message("hi");
    service_->browser_log("a line of the shell");

    std::vector<ipc::observer::Request> got;
    // Five events were sent, and they are read back in that order, so each index below stands for
    // one call.
    while (got.size() < 5) {
        auto message = next(observer);
        ASSERT_TRUE(message);
        auto decoded = ipc::observer::decode_request(*message);
        ASSERT_TRUE(decoded) << decoded.error().reason;
        got.push_back(std::move(*decoded));
    }
    const auto& loaded = std::get<ipc::observer::OnPageLoaded>(got[0]).result;
    EXPECT_EQ(loaded.loading_time, 120);
    EXPECT_EQ(loaded.first_contentful_paint, 80);
    EXPECT_EQ(loaded.bytes_transferred, 4096);
    EXPECT_EQ(loaded.status_code, 404);
    EXPECT_TRUE(std::holds_alternative<ipc::observer::OnPageLoadError>(got[1]));
    const auto& console = std::get<ipc::observer::OnConsoleMessage>(got[2]);
    EXPECT_EQ(console.level, 2u);
    EXPECT_EQ(console.message, "warning text");
    EXPECT_EQ(console.line, 8u);
    EXPECT_EQ(console.source, "https://page.test/console.html");
    EXPECT_EQ(std::get<ipc::observer::OnJavaScriptSendMessage>(got[3]).message, "hi");
    EXPECT_EQ(std::get<ipc::observer::OnBrowserLog>(got[4]).line, "a line of the shell");
}

TEST_F(BrowserServiceTest, FrameBuffersComeBackOnDoneOrClose) {
    EXPECT_FALSE(service_->take_frame_slot()) << "no frames before Observe";
    ipc::Connection observer = observe();

    std::vector<ipc::observer::OnFrame> lent;
    for (int i = 0; i < 3; ++i) {
        const auto slot = service_->take_frame_slot();
        ASSERT_TRUE(slot) << i;
        // Each buffer is filled with its own number, 0 to 2, so the last byte read through the
        // library's mapping shows that the full 128 bytes of the right buffer arrived.
        std::fill(slot->pixels, slot->pixels + kWidth * kHeight * 4, static_cast<std::uint8_t>(i));
        service_->send_frame(*slot, 1000 + i);
        auto message = next(observer);
        ASSERT_TRUE(message);
        auto decoded = ipc::observer::decode_request(*message);
        ASSERT_TRUE(decoded);
        auto& frame = std::get<ipc::observer::OnFrame>(*decoded);
        EXPECT_EQ(frame.info.timestamp_us, 1000 + i);
        EXPECT_EQ(frame.info.coded_width, kWidth);
        EXPECT_EQ(frame.info.coded_height, kHeight);
        EXPECT_TRUE(ipc::has_seals(frame.region.get(), ipc::kSizeSeals));
        auto mapping = ipc::Mapping::read_only(frame.region.get(), kWidth * kHeight * 4);
        ASSERT_TRUE(mapping);
        EXPECT_EQ(static_cast<int>(mapping->data()[kWidth * kHeight * 4 - 1]), i);
        // The region is read-only for the library.
        EXPECT_FALSE(ipc::Mapping::read_write(frame.region.get(), kWidth * kHeight * 4));
        // Keeping the frame keeps its callbacks open, and that is what keeps the buffer lent.
        // Letting it go at the end of the round would free the buffer and spoil the count of
        // three.
        lent.push_back(std::move(frame));
    }
    // All three are with the library: the next frame is dropped.
    EXPECT_FALSE(service_->take_frame_slot());

    // Done on the second one frees exactly that buffer.
    ipc::Connection second(std::move(lent[1].callbacks));
    // The loop does not run between this message and the next call, so take_frame_slot has to
    // notice the return by itself.
    ASSERT_TRUE(second.send(ipc::frame_callbacks::encode(ipc::frame_callbacks::Done{})));
    const auto again = service_->take_frame_slot();
    ASSERT_TRUE(again);
    service_->send_frame(*again, 2000);
    // Held, like the others: its callbacks stay open.
    auto held = next(observer);
    ASSERT_TRUE(held);
    EXPECT_FALSE(service_->take_frame_slot());

    // Closing the callbacks unanswered frees the buffer too.
    lent[0].callbacks.reset();
    // Frame 0 was never answered with Done, so the slot can only come from its closed callbacks.
    EXPECT_TRUE(service_->take_frame_slot());
}

TEST_F(BrowserServiceTest, AnInvalidMessageClosesTheConnection) {
    // The message asks for a response, yet the service must close the connection instead of
    // replying to ordinal 9.
    ipc::Message bad;
    bad.ordinal = 9;
    bad.flags = ipc::kExpectsResponse;
    bad.request_id = 1;
    bad.payload.resize(8);
    ASSERT_TRUE(library_.send(std::move(bad)));
    ASSERT_TRUE(run_until([&] { return disconnects_ > 0; }));
    EXPECT_EQ(disconnects_, 1);
    ASSERT_FALSE(logged_.empty());
    // The last logged line must name the interface on which the bad message arrived.
    EXPECT_TRUE(logged_.back().starts_with("headless.mojom.Browser: ")) << logged_.back();
    // The library sees its connection closed.
    auto received = library_.receive_blocking();
    // The disconnect was already seen above, so the blocking receive finds a closed connection
    // without the loop running.
    ASSERT_FALSE(received);
    EXPECT_EQ(received.error().kind, ipc::ReceiveError::Kind::kClosed);
}

TEST_F(BrowserServiceTest, TheLibraryClosingEndsTheService) {
    library_.close();
    ASSERT_TRUE(run_until([&] { return disconnects_ > 0; }));
    // A connection that just goes away is reported through the disconnected handler alone, not as
    // a shutdown request.
    EXPECT_EQ(shutdowns_, 0);
}

}  // namespace
