/*
 * Collects the engine's log text in a linked list of fixed-size blocks that a crash handler can
 * read without taking a lock. Writers take turns under the mutex and fill the tail block; readers
 * walk from the head and trust only what the release stores have published. Blocks are freed only
 * by the destructor, which therefore needs all readers and writers to be finished.
 */
#include "app/startup/engine_log_capture.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/runtime/logging/log_callback.h"

namespace app {
namespace {

void appendEngineLine(int /*level*/, const std::string& text) {
    EngineLogCapture::process().append(text);
}

}  // namespace

EngineLogCapture::~EngineLogCapture() {
    Block* block = head_.load(std::memory_order_acquire);
    while (block != nullptr) {
        Block* next = block->next.load(std::memory_order_acquire);
        delete block;
        block = next;
    }
}

EngineLogCapture& EngineLogCapture::process() {
    // Never destroyed: engine threads may still log while the process exits.
    static EngineLogCapture* capture = new EngineLogCapture;
    return *capture;
}

void EngineLogCapture::installEngineCallback() {
    // Builds the capture before the first log line, so that a later call from a crash handler
    // finds it ready and allocates nothing.
    process();
    zelto::internal::set_log_callback(&appendEngineLine);
}

// Text longer than the room left is split: 70000 bytes into an empty capture fill one block with
// 65536 and put 4464 in the next. Empty text allocates nothing.
void EngineLogCapture::append(std::string_view text) {
    const std::lock_guard guard(lock_);
    while (!text.empty()) {
        if (tail_ == nullptr || tail_->used.load(std::memory_order_relaxed) == kBlockSize) {
            auto* block = new Block;
            if (tail_ == nullptr) {
                head_.store(block, std::memory_order_release);
            } else {
                tail_->next.store(block, std::memory_order_release);
            }
            tail_ = block;
        }
        const std::size_t used = tail_->used.load(std::memory_order_relaxed);
        const std::size_t count = std::min(text.size(), kBlockSize - used);
        std::memcpy(tail_->bytes + used, text.data(), count);
        // Publishes the bytes just copied to lock-free readers.
        tail_->used.store(used + count, std::memory_order_release);
        text.remove_prefix(count);
    }
}

void EngineLogCapture::writeTo(int fd) const {
    for (const Block* block = head_.load(std::memory_order_acquire); block != nullptr;
         block = block->next.load(std::memory_order_acquire)) {
        // Read once, so bytes published during the write are left out of this block's share.
        const std::size_t used = block->used.load(std::memory_order_acquire);
        std::size_t written = 0;
        while (written < used) {
            const ssize_t n = ::write(fd, block->bytes + written, used - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A return of 0 also ends the dump, since retrying could loop forever inside a crash
            // handler.
            if (n <= 0) {
                return;
            }
            written += static_cast<std::size_t>(n);
        }
    }
}

std::string EngineLogCapture::text() const {
    std::string result;
    for (const Block* block = head_.load(std::memory_order_acquire); block != nullptr;
         block = block->next.load(std::memory_order_acquire)) {
        result.append(block->bytes, block->used.load(std::memory_order_acquire));
    }
    return result;
}

}  // namespace app
