// The engine's log lines kept for crash reports: appended by many threads at
// once, read whole, and read without the lock by the crash handler.
#include "app/startup/engine_log_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each pair of thread and line number gives a different text of 51 to 54 bytes, so a lost, doubled
// or torn line shows up when the texts are compared.
std::string lineOf(int thread, int line) {
    return "[2024-01-31 12:00:00.000] [worker-" + std::to_string(thread) + "] [info] line " +
           std::to_string(line) + "\n";
}

TEST(EngineLogCapture, KeepsEveryLineOfConcurrentThreadsWholeAcrossBlocks) {
    app::EngineLogCapture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 1500;  // about 0.5 MB: several blocks
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&capture, t] {
            for (int i = 0; i < kLines; ++i) {
                capture.append(lineOf(t, i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    // The threads interleave differently on each run, so the comparison ignores order. A multiset
    // still counts copies, so a line stored twice fails just as a missing one does.
    std::multiset<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i) {
            expected.insert(lineOf(t, i));
        }
    }
    std::multiset<std::string> seen;
    std::istringstream text(capture.text());
    for (std::string line; std::getline(text, line);) {
        // getline drops the newline, which is put back so that the text matches what lineOf gave.
        seen.insert(line + "\n");
    }
    EXPECT_EQ(seen, expected);
}

TEST(EngineLogCapture, WritesToADescriptorWhatItHolds) {
    app::EngineLogCapture capture;
    for (int i = 0; i < 3000; ++i) {
        capture.append(lineOf(0, i));
    }
    // mkstemp fills in the X characters in place, so this has to be a writable array. The unlinked
    // file lives on until the descriptor is closed.
    char path[] = "/tmp/zelto-capture-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::unlink(path);
    capture.writeTo(fd);
    // The new file's offset started at 0, so the position after writeTo is the number of bytes it
    // wrote. pread then reads from the start whatever that position is.
    const off_t size = ::lseek(fd, 0, SEEK_CUR);
    std::string written(static_cast<std::size_t>(size), '\0');
    ASSERT_EQ(::pread(fd, written.data(), written.size(), 0), size);
    ::close(fd);
    EXPECT_EQ(written, capture.text());
}

TEST(EngineLogCapture, StartsEmpty) {
    const app::EngineLogCapture capture;
    EXPECT_EQ(capture.text(), "");
}

}  // namespace
