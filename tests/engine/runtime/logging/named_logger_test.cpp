/*
 * Checks what the host's log callback receives from loggers made by make_logger: the layout of a
 * line, its level number, the escaping of control characters and the filtering of debug and trace.
 * Most of these tests hold a LogCapture for a scope, log, and inspect the lines it collected.
 * Others swap the callback while threads write, or examine how names are chosen against spdlog's
 * registry and dropped from it. The callback and the registry are shared by the whole process, so
 * the tests undo what they install or register.
 */
#include "engine/runtime/logging/named_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/logging/log_callback.h"
#include "support/log_capture.h"

namespace {

using logging::make_logger;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using zelto_test::LogCapture;

// "[2024-05-01 14:03:07.042] " in the POSIX regex syntax gtest uses.
const std::string kStamp =
    R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\] )";

TEST(NamedLoggerLine, InfoOnNamedLoggerReachesHostWithNameAndLineFeed) {
    LogCapture capture;
    auto logger = make_logger("download");
    logger->info("start sampling {}", 3);

    const auto lines = LogCapture::lines();
    // An assertion rather than an expectation, because the next lines index the first element,
    // which an empty result would not have.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 2);
    // MatchesRegex has to match the entire text, so the single line feed at the end is part of the
    // check.
    EXPECT_THAT(lines[0].text,
                MatchesRegex(kStamp + R"(\[download\] \[info\] start sampling 3)" + "\n"));
}

// Names and texts from the web service reach messages as they came: a line
// feed in a pool's name must not start a line of its own in the host's log,
// nor an escape sequence reach the host's terminal.
TEST(NamedLoggerLine, ControlCharactersOfAMessageAreWrittenAsEscapes) {
    struct Case {
        std::string name;
        std::string argument;
        std::string written;
    };
    // The expected texts are raw strings, so their backslashes are literal characters. The
    // zero-byte row passes the length 5 (b, delete, c, zero, d), since a plain C string would end
    // at the zero. Its literal is split after \x7f because the following c is a hexadecimal digit
    // and would be taken into the escape.
    const std::vector<Case> cases = {
        {"line feed", "Paris\n[2024-05-01 14:03:07.042] [http] [error] forged",
         R"(Paris\n[2024-05-01 14:03:07.042] [http] [error] forged)"},
        {"carriage return", "Paris\r\nLyon", R"(Paris\r\nLyon)"},
        {"terminal escape", "\x1b[2J\x1b]0;title\x07", R"(\x1b[2J\x1b]0;title\x07)"},
        {"delete and a zero byte",
         std::string("b\x7f"
                     "c\0d",
                     5),
         R"(b\x7fc\x00d)"},
        // A tab splits nothing: the engine's own lines indent with it.
        {"tab stays", "a\tb", "a\tb"},
        {"text beyond ASCII stays", "Zürich — 東京", "Zürich — 東京"},
    };
    auto logger = make_logger("server-pool-list");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        logger->info("pool {} chosen", c.argument);
        const auto lines = LogCapture::lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string& text = lines[0].text;
        // The first line feed must also be the last character; one left over from the message
        // would be found earlier.
        EXPECT_EQ(text.find('\n'), text.size() - 1);
        // Comparing only the end leaves out the time stamp, which differs from run to run.
        EXPECT_TRUE(text.ends_with("[server-pool-list] [info] pool " + c.written + " chosen\n"))
            << text;
    }
}

TEST(NamedLoggerLine, DefaultLoggerLineHasNoNamePart) {
    make_logger("any");  // runs the one-time set-up that installs the default logger
    LogCapture capture;
    spdlog::default_logger_raw()->info("start sampling");

    const auto lines = LogCapture::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, MatchesRegex(kStamp + R"(\[info\] start sampling)" + "\n"));
}

TEST(NamedLoggerLine, LevelsReachHostWithTheirNumberAndName) {
    struct Case {
        spdlog::level::level_enum level;
        int number;
        std::string name;
    };
    // The numbers are spdlog's own enumerator values. The written names are the long forms, so
    // warn appears as "warning" and err as "error".
    const std::vector<Case> cases = {
        {spdlog::level::info, 2, "info"},
        {spdlog::level::warn, 3, "warning"},
        {spdlog::level::err, 4, "error"},
        {spdlog::level::critical, 5, "critical"},
    };
    auto logger = make_logger("levels");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        logger->log(c.level, "message");
        const auto lines = LogCapture::lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, c.number);
        EXPECT_THAT(lines[0].text,
                    MatchesRegex(kStamp + R"(\[levels\] \[)" + c.name + R"(\] message)" + "\n"));
    }
}

TEST(NamedLoggerLine, DebugAndTraceNeverReachHostEvenWhenLoggerLetsThemThrough) {
    LogCapture capture;
    // With the level at trace the logger itself lets both messages pass, so an empty capture shows
    // that they are stopped further on, before the callback.
    auto logger = make_logger("chatty", spdlog::level::trace);
    EXPECT_EQ(logger->level(), spdlog::level::trace);
    logger->trace("t");
    logger->debug("d");
    EXPECT_THAT(LogCapture::lines(), IsEmpty());
}

TEST(NamedLoggerLine, NothingIsKeptWhileNoCallbackIsInstalled) {
    auto logger = make_logger("early");
    // Logged before the capture exists. The single line expected below shows that it is not stored
    // and delivered once a callback arrives.
    logger->error("lost");
    LogCapture capture;
    logger->error("kept");

    const auto lines = LogCapture::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, ::testing::EndsWith("kept\n"));
}

TEST(NamedLoggerLine, FormatErrorDoesNotReachTheCaller) {
    LogCapture capture;
    auto logger = make_logger("broken-format");
    // Two placeholders with one argument make formatting fail at run time; fmt::runtime turns off
    // the compile-time check that would reject the call. spdlog passes the failure to the error
    // handler, and the empty one keeps it from being printed.
    logger->set_error_handler([](const std::string&) {});
    EXPECT_NO_THROW(logger->info(fmt::runtime("{} {}"), 1));
}

TEST(NamedLoggerConcurrency, CallbackRemovedWhileThreadsLogIsNeverCalledThroughNull) {
    auto first = make_logger("first");
    auto second = make_logger("second");
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::vector<std::thread> writers;
    // The first logger appears twice, so two threads share one logger while a third uses another.
    // The raw pointers stay valid because both owners outlive the joins below.
    for (auto* logger : {first.get(), second.get(), first.get()}) {
        writers.emplace_back([logger, &stop, &logged] {
            while (!stop.load()) {
                logger->info("line");
                ++logged;
            }
        });
    }
    // The loop counts log calls, not swaps, so the callback keeps changing until the writers have
    // made 20000 calls. Even rounds install it and odd rounds remove it.
    for (int i = 0; logged.load() < 20000; ++i) {
        zelto::internal::set_log_callback(i % 2 == 0 ? &LogCapture::receive : nullptr);
    }
    stop = true;
    for (auto& writer : writers) {
        writer.join();
    }
    // The swapping may have stopped on either state, so the callback is removed explicitly. The
    // writers have been joined by now, and nothing adds lines while they are read.
    zelto::internal::set_log_callback(nullptr);
    // How many lines arrived depends on timing and is not checked; those that did must be intact.
    for (const auto& line : LogCapture::lines()) {
        ASSERT_EQ(line.level, 2);
        ASSERT_THAT(line.text, ::testing::EndsWith("line\n"));
    }
    LogCapture::clear();
}

TEST(MakeLogger, TakesTheFirstNameNotInSpdlogsRegistry) {
    const auto taken = [](const std::string& name) {
        spdlog::register_logger(std::make_shared<spdlog::logger>(
            name, std::make_shared<spdlog::sinks::null_sink_mt>()));
    };
    EXPECT_EQ(make_logger("dup")->name(), "dup");  // ours are not registered
    EXPECT_EQ(make_logger("dup")->name(), "dup");

    taken("dup");
    EXPECT_EQ(make_logger("dup")->name(), "dup.000");
    taken("dup.000");
    taken("dup.001");
    // Candidates come from the requested name, never from the previous candidate.
    auto logger = make_logger("dup");
    // With "dup", "dup.000" and "dup.001" taken, the counter moves on to 002. Building on the
    // previous candidate would have given a name like "dup.000.000".
    EXPECT_EQ(logger->name(), "dup.002");

    LogCapture capture;
    logger->info("x");
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_THAT(LogCapture::lines()[0].text, ::testing::HasSubstr("] [dup.002] [info] x"));

    // Removes the three loggers registered above, which would otherwise stay for later tests.
    // "dup.002" is absent because make_logger does not register what it returns.
    for (const char* name : {"dup", "dup.000", "dup.001"}) {
        spdlog::drop(name);
    }
}

TEST(MakeLogger, GivenLevelOverridesTheEnvironment) {
    EXPECT_EQ(make_logger("quiet", spdlog::level::err)->level(), spdlog::level::err);
}

TEST(NamedLogger, DestructionDropsItsNameFromTheRegistry) {
    std::optional<logging::NamedLogger> named;
    named.emplace("to-drop");
    // Registered after the NamedLogger was made, since a name already taken would have given it a
    // numbered one. The entry is a different logger object, so its disappearance shows that the
    // drop goes by name.
    spdlog::register_logger(std::make_shared<spdlog::logger>(
        "to-drop", std::make_shared<spdlog::sinks::null_sink_mt>()));
    named.reset();
    EXPECT_EQ(spdlog::get("to-drop"), nullptr);
}

}  // namespace
