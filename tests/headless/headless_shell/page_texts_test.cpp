// Console messages, script results and data URLs, from the DevTools
// messages chromium sends.
#include "page_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "data_url.h"

namespace {

namespace hs = headless_shell;
using hs::Json;

// Levels run from 0 for debug to 3 for error. A failed assertion counts as an error, while calls
// that name no severity, such as table, trace and dir, get the level of log, 1.
TEST(ConsoleMessages, LevelsFollowTheConsoleCall) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"debug", 0},  {"log", 1},   {"info", 1},  {"warning", 2}, {"error", 3},
        {"assert", 3}, {"table", 1}, {"trace", 1}, {"dir", 1},
    };
    for (const auto& [type, level] : cases) {
        SCOPED_TRACE(type);
        // With no arguments and no stack trace, the type alone decides the level.
        EXPECT_EQ(hs::console_api_message(Json{{"type", type}, {"args", Json::array()}}).level,
                  level);
    }
}

// Arguments are joined by single spaces. Values JSON cannot hold, such as NaN and 12n, come from
// unserializableValue, undefined has just its type to print, and an object without a value prints
// its description.
TEST(ConsoleMessages, ArgumentsJoinAsThePagePrintsThem) {
    const Json params = Json::parse(R"({
        "type": "log",
        "args": [
            {"type": "string", "value": "text"},
            {"type": "number", "value": 1.5, "description": "1.5"},
            {"type": "number", "unserializableValue": "NaN", "description": "NaN"},
            {"type": "boolean", "value": true},
            {"type": "undefined"},
            {"type": "object", "subtype": "null", "value": null},
            {"type": "object", "className": "Object", "description": "Object", "objectId": "1"},
            {"type": "bigint", "unserializableValue": "12n"}
        ],
        "stackTrace": {"callFrames": [
            {"functionName": "f", "url": "https://page.test/app.js", "lineNumber": 41, "columnNumber": 3},
            {"functionName": "", "url": "https://page.test/", "lineNumber": 2, "columnNumber": 0}
        ]}
    })");
    const hs::ConsoleMessage message = hs::console_api_message(params);
    EXPECT_EQ(message.level, 1u);
    EXPECT_EQ(message.message, "text 1.5 NaN true undefined null Object 12n");
    // The innermost frame, 1-based.
    EXPECT_EQ(message.line, 42u);
    EXPECT_EQ(message.source, "https://page.test/app.js");

    const hs::ConsoleMessage bare = hs::console_api_message(Json{{"type", "warning"}});
    EXPECT_EQ(bare.message, "");
    EXPECT_EQ(bare.line, 0u);
    EXPECT_EQ(bare.source, "");
}

TEST(ConsoleMessages, ExceptionsAndBrowserEntries) {
    // The \n in the raw string is a JSON escape, so the parsed description has two lines: the
    // error and its stack.
    const Json thrown = Json::parse(R"({"timestamp": 1, "exceptionDetails": {
        "exceptionId": 1, "text": "Uncaught", "lineNumber": 9, "columnNumber": 4,
        "url": "https://page.test/boom.js",
        "exception": {"type": "object", "subtype": "error", "className": "Error",
                      "description": "Error: boom\n    at https://page.test/boom.js:10:5"}}})");
    const hs::ConsoleMessage exception = hs::exception_message(thrown);
    EXPECT_EQ(exception.level, 3u);
    // The text and the first line of the description, joined by a space; the stack is cut off. The
    // position comes from the details themselves, with 9 turned into 10.
    EXPECT_EQ(exception.message, "Uncaught Error: boom");
    EXPECT_EQ(exception.line, 10u);
    EXPECT_EQ(exception.source, "https://page.test/boom.js");

    // Log entries have their own level names: "verbose" here gives the same 0 as a console call's
    // "debug".
    const std::pair<const char*, std::uint32_t> levels[] = {
        {"verbose", 0}, {"info", 1}, {"warning", 2}, {"error", 3}};
    for (const auto& [level, expected] : levels) {
        SCOPED_TRACE(level);
        const hs::ConsoleMessage entry =
            hs::log_entry_message(Json{{"entry",
                                        {{"source", "network"},
                                         {"level", level},
                                         {"text", "Failed to load resource"},
                                         {"url", "https://page.test/x.png"}}}});
        EXPECT_EQ(entry.level, expected);
        EXPECT_EQ(entry.message, "Failed to load resource");
        // The entry has no lineNumber, so the line stays 0 and is not raised to 1 as a lineNumber
        // of 0 would be.
        EXPECT_EQ(entry.line, 0u);
        EXPECT_EQ(entry.source, "https://page.test/x.png");
    }
}

TEST(ScriptResults, TextForEachKindOfValue) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"result": {"type": "number", "value": 3, "description": "3"}})", "3"},
        {R"({"result": {"type": "string", "value": "as is \"quoted\""}})", "as is \"quoted\""},
        {R"({"result": {"type": "string", "value": ""}})", ""},
        {R"({"result": {"type": "undefined"}})", ""},
        {R"({"result": {"type": "object", "subtype": "null", "value": null}})", "null"},
        {R"({"result": {"type": "boolean", "value": false}})", "false"},
        {R"({"result": {"type": "number", "value": 0.5}})", "0.5"},
        {R"({"result": {"type": "object", "value": {"b": [1, "x", null], "a": {}}}})",
         R"({"b":[1,"x",null],"a":{}})"},
        {R"({"result": {"type": "object", "subtype": "array", "value": [3, "é"]}})", "[3,\"é\"]"},
        {R"({"result": {"type": "number", "unserializableValue": "-Infinity"}})", "-Infinity"},
        {R"({"result": {"type": "function", "className": "Function"}})", ""},
    };
    for (const auto& [result, text] : cases) {
        SCOPED_TRACE(result);
        std::string error;
        EXPECT_EQ(hs::script_result_text(Json::parse(result), &error), text);
        // An empty text is a valid result for three of these rows, so the error is what tells
        // success from an exception.
        EXPECT_EQ(error, "");
    }
}

// The result holds an error object with a description of its own, yet the text stays empty because
// exceptionDetails is present. The error is built like a console exception: "Uncaught", a space
// and the first line of the description.
TEST(ScriptResults, AnExceptionGivesAnEmptyTextAndAnError) {
    const Json result = Json::parse(R"({
        "result": {"type": "object", "subtype": "error", "description": "ReferenceError: nope is not defined"},
        "exceptionDetails": {"text": "Uncaught", "lineNumber": 0,
            "exception": {"type": "object", "subtype": "error",
                          "description": "ReferenceError: nope is not defined\n    at <anonymous>:1:1"}}})");
    std::string error;
    EXPECT_EQ(hs::script_result_text(result, &error), "");
    EXPECT_EQ(error, "Uncaught ReferenceError: nope is not defined");
}

TEST(DataUrls, MediaTypeAndBody) {
    struct Case {
        const char* url;
        const char* media_type;
        std::string body;
    };
    // The second row mixes the tolerated forms: scheme and base64 marker in capitals, an escaped
    // line feed and a space inside the data, and no padding. Without the blanks, 15 characters
    // remain: 12 give 9 bytes and the last 3 give 2, the 11 bytes of the body. In the others, a
    // fragment is dropped, an empty media type gets the default, and a percent sign without two
    // hex digits stays as it is.
    const Case cases[] = {
        {"data:text/html;base64,PGgxPkhpPC9oMT4=", "text/html", "<h1>Hi</h1>"},
        {"DATA:text/html;charset=utf-8;BASE64,PGgx%0APkhp PC9oMT4", "text/html;charset=utf-8",
         "<h1>Hi</h1>"},
        {"data:text/html,%3Ch1%3EHi%3C/h1%3E#top", "text/html", "<h1>Hi</h1>"},
        {"data:,plain%20text", "text/plain;charset=US-ASCII", "plain text"},
        {"data:text/plain,100%", "text/plain", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parsed = hs::parse_data_url(c.url);
        // Stops here on a failed parse, because the next lines dereference the result.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->media_type, c.media_type);
        EXPECT_EQ(parsed->body, c.body);
    }
    // In order: another scheme, no comma before the data, characters outside the base64 alphabet,
    // and a scheme that is nearly right.
    for (const char* bad :
         {"https://page.test/", "data:text/html", "data:;base64,@@@@", "dat:text/html,x"}) {
        EXPECT_FALSE(hs::parse_data_url(bad)) << bad;
    }
}

}  // namespace
