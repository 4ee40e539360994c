// Mappings of frame buffers, found again by inode.
#include "headless/libpage_probe/internal/browser/frame_mappings.h"

#include <sys/stat.h>

#include <cerrno>

namespace page_probe::internal {

std::expected<FrameMappings::Entry*, std::error_code> FrameMappings::acquire(int fd,
                                                                             std::size_t size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::unexpected(std::error_code(errno, std::system_category()));
    }
    for (Entry& entry : entries_) {
        // Inode numbers are unique only within one device, so both are compared.
        if (entry.device == st.st_dev && entry.inode == st.st_ino && entry.mapping.size() == size) {
            ++entry.users;
            entry.last_use = ++clock_;
            return &entry;
        }
    }
    auto mapping = ipc::Mapping::read_only(fd, size);
    if (!mapping) {
        return std::unexpected(mapping.error());
    }
    // List nodes do not move, so the returned pointer survives other insertions and removals. The
    // entry starts with one user, which keeps trim() from erasing it.
    Entry& entry =
        entries_.emplace_back(Entry{st.st_dev, st.st_ino, std::move(*mapping), 1, ++clock_});
    trim();
    return &entry;
}

// Once for each acquire. trim() may erase the entry, so the pointer is not to be used afterwards.
void FrameMappings::release(Entry* entry) {
    --entry->users;
    trim();
}

void FrameMappings::trim() {
    std::size_t unused = 0;
    for (const Entry& entry : entries_) {
        unused += entry.users == 0 ? 1 : 0;
    }
    // Seven unused mappings lose the one with the smallest last_use, leaving six. Mappings in use
    // are neither counted nor erased.
    while (unused > kKept) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->users == 0 && (oldest == entries_.end() || it->last_use < oldest->last_use)) {
                oldest = it;
            }
        }
        entries_.erase(oldest);
        --unused;
    }
}

}  // namespace page_probe::internal
