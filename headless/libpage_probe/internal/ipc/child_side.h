// What the child process needs to serve the host:
//
//   auto browser = accept_browser_connection(argc, argv);   // the Browser connection
//   ... receive Observe (browser::decode_request) ...
//   auto observer = answer_observe(*browser, observe_request_id);  // keep *observer
//   FramePool pool = *FramePool::create(width * height * 4);
//   ... per frame: pool.collect(); if (auto i = pool.free_buffer()) { draw into
//       pool.pixels(*i); pool.send(*i, info, *observer, next_request_id++); }
//
// The child reads the OnFrame replies from its observer connection
// (observer::decode_reply) and polls pool.lent_descriptors() for returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "headless/libpage_probe/internal/ipc/connection.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/internal/ipc/shared_memory.h"

namespace page_probe::ipc {

// The Browser connection named by "--mojo-platform-channel-handle=<fd>" among
// the arguments; the descriptor is made close-on-exec so that programs the
// child starts do not hold the connection open.
std::expected<Connection, std::string> accept_browser_connection(int argc, const char* const* argv);

// Answers the Observe of `request_id` on `browser` with the host's end of a
// new observer connection and returns the child's end.
std::expected<Connection, std::error_code> answer_observe(Connection& browser,
                                                          std::uint64_t request_id);

// Frame buffers the child lends to the host. Each buffer is a memfd sealed
// against shrink and grow, mapped read-write in the child and sent read-only.
// A lent buffer is written again only after it came back (Done or the
// callbacks connection closed).
inline constexpr std::size_t kFrameBuffers = 3;

class FramePool {
public:
    static std::expected<FramePool, std::error_code> create(std::size_t buffer_bytes,
                                                            std::size_t count = kFrameBuffers);

    std::size_t buffer_bytes() const { return buffer_bytes_; }
    std::size_t size() const { return buffers_.size(); }
    std::size_t lent() const;

    // A buffer that the host does not hold; none while all are lent.
    std::optional<std::size_t> free_buffer() const;
    std::span<std::byte> pixels(std::size_t index) { return buffers_[index].mapping.bytes(); }

    // Lends buffer `index` to the host as an OnFrame of `info` on `observer`.
    // Fails with EINVAL when the buffer is lent or too small for `info`.
    std::expected<void, std::error_code> send(std::size_t index, const observer::FrameInfo& info,
                                              Connection& observer, std::uint64_t request_id);

    // One descriptor per lent buffer; readable when the buffer may be back.
    std::vector<int> lent_descriptors() const;
    // Takes back every buffer whose callbacks got Done or were closed; returns
    // how many came back.
    std::size_t collect();
    // The same, saying which buffers came back and how.
    struct Returned {
        std::size_t index;
        bool done;  // false: closed unanswered (or answered with a bad message)
    };
    std::vector<Returned> collect_returns();

private:
    struct Buffer {
        Fd memory;
        Mapping mapping;
        Connection callbacks;  // open while lent
    };

    std::size_t buffer_bytes_ = 0;
    std::vector<Buffer> buffers_;
};

}  // namespace page_probe::ipc
