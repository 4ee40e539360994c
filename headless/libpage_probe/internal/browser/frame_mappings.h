// page_probe::internal::FrameMappings: the read-only mappings of the child's
// frame buffers, kept across frames. The child reuses a few buffers over and
// over; each frame brings a new descriptor of one of them, which is known by
// its inode and mapped only the first time (mapping a 1280x720 buffer costs
// milliseconds, finding it again microseconds). A held mapping keeps its
// inode alive, so an inode cannot come back as another buffer while mapped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <list>
#include <system_error>

#include "headless/libpage_probe/internal/ipc/shared_memory.h"

namespace page_probe::internal {

class FrameMappings {
public:
    struct Entry {
        dev_t device;
        ino_t inode;
        ipc::Mapping mapping;
        int users = 0;
        std::uint64_t last_use = 0;
    };

    // The mapping of the buffer behind `fd` (whose size is sealed and is
    // `size` bytes), made now or found again; counted as used until release().
    std::expected<Entry*, std::error_code> acquire(int fd, std::size_t size);
    void release(Entry* entry);

    std::size_t size() const { return entries_.size(); }

private:
    void trim();

    // Unused mappings kept for the buffers' next frames.
    static constexpr std::size_t kKept = 6;

    std::list<Entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace page_probe::internal
