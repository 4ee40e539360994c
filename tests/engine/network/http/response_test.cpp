/*
 * Exercises the response objects directly, without a parser: the tests play its part by calling
 * setHead() and onBody() themselves. Response gathers the body in memory, StreamResponse writes to
 * a stream that the caller owns, and BaseResponse drops it. The main concern is state that must
 * survive a copy or a move, and state that must be gone after reset().
 */
#include "engine/network/http/response.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using network::http::BaseResponse;
using network::http::Response;
using network::http::ResponseHead;
using network::http::StreamResponse;
using utils::event_loop::ResumeReason;

// `raw` has to be a head that parses, closing empty line included, as the result is dereferenced
// unchecked.
ResponseHead head_of(const std::string& raw) {
    return *ResponseHead::parse(raw);
}

TEST(Response, CollectsTheBodyAndKeepsItAcrossCopiesAndMoves) {
    Response original;
    original.setHead(head_of("HTTP/1.1 200 OK\r\nA: 1\r\n\r\n"));
    EXPECT_EQ(original.onBody("ab"), ResumeReason::Ok);

    Response copied(original);
    Response moved(std::move(original));
    // Each keeps writing into its own stream.
    copied.onBody("c");
    // The write position has to come along with the text. If it were back at the start, "d" would
    // overwrite the "a" and give "dbd" or the like instead of "abd".
    moved.onBody("d");
    EXPECT_EQ(copied.body(), "abc");
    EXPECT_EQ(moved.body(), "abd");
    EXPECT_EQ(moved.header("a"), "1");

    Response assigned;
    assigned = copied;
    assigned.onBody("e");
    EXPECT_EQ(assigned.body(), "abce");
    EXPECT_EQ(copied.body(), "abc");

    Response move_assigned;
    move_assigned = std::move(assigned);
    move_assigned.onBody("f");
    EXPECT_EQ(move_assigned.body(), "abcef");
    EXPECT_EQ(move_assigned.status(), 200);
}

TEST(Response, ResetForgetsHeadAndBodyOfTheEarlierAttempt) {
    Response response;
    response.setHead(head_of("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n"));
    response.onBody("moved");
    response.reset();
    EXPECT_EQ(response.status(), 0);
    EXPECT_TRUE(response.headers().empty());
    // Checked before the next write: "final" is as long as "moved" and could otherwise hide old
    // text by overwriting it.
    EXPECT_EQ(response.body(), "");
    response.onBody("final");
    EXPECT_EQ(response.body(), "final");
}

TEST(StreamResponse, WritesIntoTheCallersStreamAndResetClearsItsErrorState) {
    std::ostringstream out;
    StreamResponse response(out);
    response.onBody("xy");
    EXPECT_EQ(out.str(), "xy");
    // A stream with failbit set ignores further output, so without clearing it the body of a later
    // attempt would be lost.
    out.setstate(std::ios_base::failbit);
    response.reset();
    EXPECT_TRUE(out.good());
}

TEST(BaseResponse, IgnoresTheBodyAndAcceptsEveryHead) {
    BaseResponse response;
    EXPECT_EQ(response.onBody("x"), ResumeReason::Ok);
    EXPECT_EQ(response.onHeaders(response.headers()), ResumeReason::Ok);
    EXPECT_EQ(response.status(), 0);
    EXPECT_EQ(response.reason(), "");
}

}  // namespace
