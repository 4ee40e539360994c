/*
 * Checks the web service's error value: how its message is chosen from a category number or a
 * given text, how it prints, and how it travels inside a failed Result. A message passed to the
 * constructor wins over the category's own text.
 */
#include "engine/web_service/messages/error.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using web_service::Error;
using web_service::error_category_text;

TEST(WebServiceError, CategoryTexts) {
    // Categories 0 to 7 have texts. Numbers on either side, out to both ends of the 32-bit range,
    // must be answered without an error, so a lookup has to check negatives as well.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "communication error"},
        {1, "serialization error"},
        {2, "cipher error"},
        {3, "bad request"},
        {4, "logical error"},
        {5, "authentication error unauthorized"},
        {6, "authentication error forbidden"},
        {7, "parsing cancelled"},
        {8, ""},
        {-1, ""},
        {INT32_MIN, ""},
        {INT32_MAX, ""},
    };
    for (const auto& [category, text] : cases) {
        EXPECT_EQ(error_category_text(category), text) << "category " << category;
    }
}

TEST(WebServiceError, MessageDefaultsToCategoryTextOnlyWhenAbsent) {
    EXPECT_EQ(Error(3, 75).message, "bad request");
    EXPECT_EQ(Error(6, 82).message, "authentication error forbidden");
    EXPECT_EQ(Error(8, 75).message, "");
    EXPECT_EQ(Error(-1, 75).message, "");
    EXPECT_EQ(Error(3, 75, "").message, "") << "a given empty text is kept";
    EXPECT_EQ(Error(0, 77, "empty response").message, "empty response");

    // The first number is the category and the second the code; swapping them would still compile.
    const Error error(2, 81, "base64 encoding failed");
    EXPECT_EQ(error.category, 2);
    EXPECT_EQ(error.code, 81);
}

TEST(WebServiceError, StreamsOnlyTheMessage) {
    std::ostringstream out;
    out << Error(4, 76, "Not Found");
    EXPECT_EQ(out.str(), "Not Found");
}

TEST(WebServiceError, FailedResultCarriesACopyOfTheError) {
    // Reading the value of a failed result throws std::bad_expected_access holding the error, and
    // category, code and message must all arrive intact.
    const web_service::Result<int> result = std::unexpected(Error(6, 15, "invalid token"));
    try {
        (void)result.value();
        FAIL() << "value() of a failed result must throw";
    } catch (const std::bad_expected_access<Error>& thrown) {
        EXPECT_EQ(thrown.error(), Error(6, 15, "invalid token"));
    }
}

}  // namespace
