/*
 * Fixes the texts that belong to the error codes, the way a given message replaces them, and the
 * translation of a wait's outcome into an error. The checks go through tables in which a row pairs
 * an input with its result, and include values outside the enums.
 */
#include "engine/network/http/error.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using network::http::Error;
using network::http::ErrorCode;
using utils::event_loop::ResumeReason;

TEST(HttpError, EveryCodeHasItsStandardTextAndOthersNone) {
    const std::vector<std::string> texts = {
        "invalid url",     "no known host", "socket error",   "timeout",
        "cancelled",       "parsing error", "input stream",   "output stream",
        "connection lost", "unknown error", "redriect error",
    };
    // The position in the list is the code, so reordering either the enum or the list breaks this
    // test.
    for (int code = 0; code < static_cast<int>(texts.size()); ++code) {
        EXPECT_EQ(Error(ErrorCode{code}).message, texts[static_cast<std::size_t>(code)]);
    }
    // 11 is the first value after the list and -1 the last before it; both must give an empty text
    // instead of reading outside a table.
    EXPECT_EQ(Error(ErrorCode{11}).message, "");
    EXPECT_EQ(Error(ErrorCode{-1}).message, "");
}

TEST(HttpError, AGivenMessageWinsAndIsWhatIsPrinted) {
    const Error error(ErrorCode::RedirectError, "location not found");
    EXPECT_EQ(error.code, ErrorCode::RedirectError);
    std::ostringstream out;
    out << error;
    EXPECT_EQ(out.str(), "location not found");
    EXPECT_EQ(Error(ErrorCode{42}, "mine").message, "mine");
}

struct ReasonCase {
    ResumeReason reason;
    // Empty when the reason is no error at all.
    std::optional<ErrorCode> code;
};

TEST(ErrorFromReason, MapsWaitOutcomesToCodesWithTheCallersCodeForFailures) {
    const std::vector<ReasonCase> cases = {
        {ResumeReason::Ok, std::nullopt},
        {ResumeReason::Interrupted, ErrorCode::Cancelled},
        {ResumeReason::Timeout, ErrorCode::Timeout},
        {ResumeReason::Error, ErrorCode::NoKnownHost},
        {ResumeReason::NoResult, ErrorCode::UnknownError},
        {ResumeReason{17}, ErrorCode::UnknownError},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        // NoKnownHost is passed as the caller's code and must come back for ResumeReason::Error
        // alone; the other reasons have fixed results.
        const std::optional<Error> error =
            network::http::error_from_reason(c.reason, ErrorCode::NoKnownHost);
        if (!c.code) {
            EXPECT_FALSE(error.has_value());
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, Error(*c.code));
    }
}

}  // namespace
