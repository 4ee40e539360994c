// The engine's log lines, kept in memory for the life of the process so that a
// crash report can carry them as "engine.log".
//
// Engine threads append concurrently (one line per call, each logger on its
// own thread) under the capture's lock. The crash handler reads without that
// lock, since the crashed thread may hold it: the text lives in blocks that
// are never freed or moved, and each block publishes how many of its bytes
// are complete (states of a block: being filled by the lock holder, full).
// A reader sees every line whose append finished and at most the finished
// part of one in progress.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace app {

class EngineLogCapture {
public:
    EngineLogCapture() = default;
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;
    ~EngineLogCapture();

    // The process's capture, the one the engine's log callback fills.
    static EngineLogCapture& process();
    // Makes the engine hand every log line to process().
    static void installEngineCallback();

    void append(std::string_view text);
    // Writes every completed byte to `fd`. Async-signal-safe: no lock, no
    // allocation; a write that fails ends it.
    void writeTo(int fd) const;
    // The completed text (not for signal handlers).
    std::string text() const;

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    struct Block {
        std::atomic<Block*> next{nullptr};
        std::atomic<std::size_t> used{0};
        char bytes[kBlockSize];
    };

    std::mutex lock_;
    std::atomic<Block*> head_{nullptr};
    Block* tail_ = nullptr;  // under lock_
};

}  // namespace app
