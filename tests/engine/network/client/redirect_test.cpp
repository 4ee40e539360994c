/*
 * Lets the peer answer with redirects and checks where followRedirects ends. A test installs a
 * handler that picks a reply from the request's target, then calls follow, which runs the whole
 * chain on the loop and hands back the last response or the error. The peer's counters show how
 * many requests a chain took and whether they shared a connection.
 */
#include <gtest/gtest.h>

#include <string>

#include "client_fixture.h"

namespace {

using network::http::ErrorCode;
using zelto_test::ClientTest;
using zelto_test::peers::RecordedRequest;
using zelto_test::peers::Reply;

class RedirectTest : public ClientTest {
protected:
    // "/hop/<n>" redirects to "/hop/<n+1>" until n reaches `last`, which answers 200.
    void redirect_chain(int last) {
        // Captures last by value, because the handler runs long after redirect_chain has returned.
        peer.set_handler([this, last](const RecordedRequest& request) {
            // Drops the five characters of "/hop/", so "/hop/12" gives 12. A target without a
            // number there would make stoi throw.
            const int n = std::stoi(request.target.substr(5));
            if (n >= last) {
                return Reply::ok("arrived at " + std::to_string(n));
            }
            // Even hops answer 302 and odd ones 307, so a chain mixes both: with last = 3 the
            // answers are 302, 307, 302 and then 200.
            return Reply::redirect(n % 2 == 0 ? 302 : 307,
                                   peer.url("/hop/" + std::to_string(n + 1)));
        });
    }

    std::expected<network::http::Response, network::http::Error> follow(const std::string& path) {
        auto result = zelto_test::run_to_end(
            loop, network::http::followRedirects(url(path), options(), &root));
        EXPECT_TRUE(result);
        // A request that did not end has already failed the test above; it becomes an UnknownError
        // so that callers have one kind of result to check.
        return result ? std::move(*result)
                      : std::unexpected(network::http::Error(ErrorCode::UnknownError));
    }
};

TEST_F(RedirectTest, NineRedirectsAreFollowed) {
    redirect_chain(9);
    auto response = follow("/hop/0");
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->status(), 200);
    EXPECT_EQ(response->body(), "arrived at 9");
    // Nine redirects take ten requests, "/hop/0" to "/hop/9".
    EXPECT_EQ(peer.request_count(), 10u);
    EXPECT_EQ(peer.connections_accepted(), 1u)
        << "every hop to the same server reuses the connection";
}

TEST_F(RedirectTest, StopsAtTheTenthRedirect) {
    redirect_chain(1000);
    auto response = follow("/hop/0");
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().code, ErrorCode::RedirectError);
    EXPECT_EQ(response.error().message, "exceeded max redirect");
    // The answer to the tenth request, "/hop/9", is the tenth redirect; its target "/hop/10" is
    // never asked for.
    EXPECT_EQ(peer.request_count(), 10u);
}

TEST_F(RedirectTest, LocationsAndTheirOutcomes) {
    struct Case {
        const char* name;
        Reply first;
        std::optional<std::string> message;  // none: a 200 from "/final"
        // Compared only when message is empty.
        int status = 200;
    };
    Reply missing = Reply::status_only(301, "Moved Permanently");
    Reply invalid = Reply::redirect(302, "http://");
    Reply relative = Reply::redirect(301, "/final?x=1");
    relative.body = "redirect body";
    // Resolved against "/dir/start" this becomes "/dir/final", which the handler does not take for
    // the start again.
    Reply sibling = Reply::redirect(303, "final");
    const Case cases[] = {
        {"relative path", relative, std::nullopt},
        {"relative to the directory", sibling, std::nullopt},
        {"no Location", missing, "location not found"},
        {"Location that does not parse", invalid, "location url invalid"},
        {"304 is an answer", Reply::status_only(304, "Not Modified"), std::nullopt, 304},
        {"305 is an answer", Reply::status_only(305, "Use Proxy"), std::nullopt, 305},
    };
    for (const Case& c : cases) {
        peer.set_handler([&](const RecordedRequest& request) {
            return request.target.starts_with("/dir/start") ? c.first
                                                            : Reply::ok("final " + request.target);
        });
        auto response = follow("/dir/start");
        if (c.message) {
            ASSERT_FALSE(response) << c.name;
            EXPECT_EQ(response.error().code, ErrorCode::RedirectError) << c.name;
            EXPECT_EQ(response.error().message, *c.message) << c.name;
            continue;
        }
        ASSERT_TRUE(response) << c.name << ": " << response.error().message;
        EXPECT_EQ(response->status(), c.status) << c.name;
        if (c.status == 200) {
            // Targets begin with a slash, so both "final /final?x=1" and "final /dir/final" pass.
            EXPECT_TRUE(response->body().starts_with("final /"))
                << c.name << ": " << response->body();
            EXPECT_EQ(response->body().find("redirect body"), std::string::npos) << c.name;
        }
    }
}

}  // namespace
