// fetchVideoPage against the streams peer: the body of a 200 answer, any other
// status as error 9, a refused connection as the client's error, and its
// headers in the log with their secrets masked.
#include "engine/tests/stream/video_page.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/network/socket/run_task.h"
#include "engine/runtime/async/async_context.h"
#include "support/log_capture.h"
#include "support/peers/streams/streams_peer.h"
#include "support/scratch_folder.h"
#include "support/test_loop.h"

namespace test_manager::stream {
namespace {

class VideoPageTest : public testing::Test {
protected:
    VideoPageTest() { std::ofstream(folder.path() / "watch.html") << "<html>clip</html>"; }

    // Runs the coroutine on the loop until it ends, so the headers, which may be a temporary of
    // the caller, outlive it. The url must parse, as the result is dereferenced unchecked.
    std::expected<std::string, network::http::Error> fetch(
        const std::string& url, const std::map<std::string, std::string>& headers = {}) {
        auto result = zelto_test::run_to_end(
            loop, fetchVideoPage(*network::Url::parse(url), headers,
                                 utils::network::AddressFamily::IPv4, &scope));
        EXPECT_TRUE(result.has_value());
        // The outer optional is empty when the run hits its deadline. That becomes an UnknownError
        // too, the code a 404 gets, so only the message "did not end" tells them apart.
        return result.value_or(std::unexpected(
            network::http::Error(network::http::ErrorCode::UnknownError, "did not end")));
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture logs;
    utils::event_loop::AsyncScope scope;
    zelto_test::ScratchFolder folder;
    // Built from the folder's path, so the folder has to be declared above it. The constructor
    // body writes watch.html only after this member exists.
    zelto_test::peers::StreamsPeer peer{{.media_folder = folder.path().string(), .ca = nullptr}};
};

TEST_F(VideoPageTest, APageAnsweredWith200GivesItsBody) {
    const auto page = fetch(peer.url("/watch.html"), {{"Referer", "https://v.example/"},
                                                      {"Authorization", "Bearer abc123"},
                                                      {"X-Api-Key", "k-987"}});

    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page, "<html>clip</html>");
    // The ordinary header proves that headers are logged at all. Without it, the two checks for
    // absent secrets would also pass on an empty log.
    EXPECT_TRUE(logs.contains("Referer: https://v.example/"));
    EXPECT_TRUE(logs.contains("Authorization: "));
    EXPECT_FALSE(logs.contains("abc123"));
    EXPECT_FALSE(logs.contains("k-987"));
}

TEST_F(VideoPageTest, AnotherStatusOrNoServerIsAnError) {
    const auto missing = fetch(peer.url("/gone.html"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, network::http::ErrorCode::UnknownError);
    // The status reaches the caller only through this text, since the code is the general
    // UnknownError.
    EXPECT_EQ(missing.error().message, "status code 404");

    // The address is taken while the peer still listens. Stopping the peer then leaves nothing at
    // that port, so the same page that could be fetched before now fails at the connection, with
    // no status to report.
    const std::string closed = peer.url("/watch.html");
    peer.stop();
    const auto refused = fetch(closed);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, network::http::ErrorCode::SocketError);
}

}  // namespace
}  // namespace test_manager::stream
