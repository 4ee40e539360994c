// The page log of a browser run and the browsing test's sink: the console
// line's form, what is logged, the bound on the kept text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browse_listener.h"
#include "engine/tests/browse/browser/page_log_sink.h"
#include "support/logger_lines.h"

namespace {

TEST(PageLogSinkTest, AConsoleMessageBecomesOneLineWithTheSourceCutTo60Characters) {
    zelto_test::LoggerLines lines(logging::loggers::browser());
    // The 40 characters of 'a' fit whole in the 60 that are kept, so the cut falls inside the 'b'
    // part: 40 + 20 stay and the last 40 are dropped.
    const std::string source(40, 'a');
    const std::string long_source = source + std::string(60, 'b');  // 100 characters
    browser::PageLogSink sink;

    // The first argument differs between the two calls, but it shows up neither in the line nor in
    // the level: both are logged at debug.
    sink.console(2, "first", 12, long_source.c_str());
    sink.console(0, "second", 3, "s.js");

    const std::string first = "[Console @" + source + std::string(20, 'b') + ":12] first";
    EXPECT_EQ(sink.text(), first + "\n[Console @s.js:3] second\n");
    EXPECT_EQ(lines.messages("debug"), (std::vector<std::string>{
                                           "console log: " + first,
                                           "console log: [Console @s.js:3] second",
                                       }));
}

TEST(PageLogSinkTest, ShellLinesAreLoggedWithoutTheirLineEndsAndNotKept) {
    zelto_test::LoggerLines lines(logging::loggers::browser());
    browser::PageLogSink sink;

    sink.browserLog("renderer started \t\r\n");
    // A line of nothing but white space is not skipped; it is logged as the prefix with an empty
    // rest.
    sink.browserLog(" \t\r\n");

    EXPECT_EQ(lines.messages("info"),
              (std::vector<std::string>{"browser log: renderer started", "browser log: "}));
    EXPECT_EQ(sink.text(), "");
}

TEST(PageLogSinkTest, TheTextStopsAtItsBoundWithWholeLinesOnly) {
    browser::PageLogSink sink;
    const std::string message(1000, 'm');
    // Each line takes 1016 bytes: 15 for "[Console @s:1] ", 1000 for the message and 1 for the
    // line end. The loop stops with at most 1100 bytes left, so two more lines (2032) cannot both
    // fit. That one more does fit needs at least 1016 bytes left, which depends on kMaxTextBytes.
    while (sink.text().size() + 1100 < browser::PageLogSink::kMaxTextBytes) {
        sink.console(1, message.c_str(), 1, "s");
    }
    const std::size_t before = sink.text().size();

    sink.console(1, message.c_str(), 1, "s");  // still fits
    sink.console(1, message.c_str(), 1, "s");  // does not
    const std::size_t at_bound = sink.text().size();
    // At 21 bytes this line might fit into what is left, but it must be refused too, so that the
    // kept text is an unbroken beginning of the log.
    sink.console(1, "short", 1, "s");  // nothing after a dropped line

    EXPECT_GT(at_bound, before);
    EXPECT_LE(at_bound, browser::PageLogSink::kMaxTextBytes);
    EXPECT_EQ(sink.text().size(), at_bound);
    EXPECT_EQ(sink.text().back(), '\n');
    EXPECT_EQ(sink.takeText().size(), at_bound);
}

TEST(BrowseLogSinkTest, ShellLinesAreLoggedForTheBrowsingTestAndConsoleLinesDropped) {
    zelto_test::LoggerLines lines(logging::loggers::test_manager_browse());
    test_manager::browse::BrowseLogSink sink;

    sink.console(3, "page error", 1, "p.js");
    sink.browserLog("navigated\r\n");

    // The comparison covers the lines of every level, so it also shows that the console message
    // left nothing in this logger.
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"[info] browser log: navigated"}));
}

}  // namespace
