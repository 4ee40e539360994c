// Sealed memfd regions and their mappings.
#include "headless/libpage_probe/internal/ipc/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace page_probe::ipc {

namespace {

// Creates memfds, seals them, opens them again read-only and maps them. These are separate steps
// for the caller to order: size and fill first, then seal. A failed system call comes back as its
// errno wrapped in an error_code, which has to be taken before another call overwrites errno. A
// Mapping owns its pages, and a move leaves the source empty.
std::error_code memory_error() {
    return {errno, std::system_category()};
}

// The header spells the seal bits as numbers; the build stops here if they differ from the
// system's.
static_assert(kSizeSeals == (F_SEAL_SHRINK | F_SEAL_GROW));

}  // namespace

std::expected<Fd, std::error_code> create_memory(std::size_t size, const char* name) {
    Fd fd(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd) {
        return std::unexpected(memory_error());
    }
    // A new memfd is empty; this extends it with zero bytes. It must come before F_SEAL_GROW,
    // which would make it fail.
    if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
        return std::unexpected(memory_error());
    }
    return fd;
}

std::expected<void, std::error_code> add_seals(int fd, unsigned seals) {
    // Seals add up and cannot be taken off again.
    if (::fcntl(fd, F_ADD_SEALS, static_cast<int>(seals)) != 0) {
        return std::unexpected(memory_error());
    }
    return {};
}

bool has_seals(int fd, unsigned seals) {
    const int present = ::fcntl(fd, F_GET_SEALS);
    // The sign test matters: -1, returned for a file without seal support, has all bits set and
    // would pass the mask. The mask must match in full: 0x2 does not satisfy 0x6.
    return present >= 0 && (static_cast<unsigned>(present) & seals) == seals;
}

std::expected<std::size_t, std::error_code> file_size(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::unexpected(memory_error());
    }
    return static_cast<std::size_t>(st.st_size);
}

std::expected<Fd, std::error_code> reopen_read_only(int fd) {
    // A memfd has no path of its own; its /proc entry opens the same file with
    // a new access mode.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    Fd read_only(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!read_only) {
        return std::unexpected(memory_error());
    }
    return read_only;
}

Mapping& Mapping::operator=(Mapping&& other) noexcept {
    if (this != &other) {
        // Unmaps the pages held so far, which would otherwise leak. On self-assignment it would
        // destroy the mapping being kept, hence the check above.
        reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

Mapping::~Mapping() {
    reset();
}

void Mapping::reset() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
    data_ = nullptr;
    size_ = 0;
}

std::expected<Mapping, std::error_code> Mapping::read_only(int fd, std::size_t size) {
    if (size == 0) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    // MAP_FAILED is not null, so Mapping would take it for valid pages.
    if (data == MAP_FAILED) {
        return std::unexpected(memory_error());
    }
    return Mapping(static_cast<std::byte*>(data), size);
}

std::expected<Mapping, std::error_code> Mapping::read_write(int fd, std::size_t size) {
    if (size == 0) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    // Needs a descriptor open for writing; one from reopen_read_only is refused.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        return std::unexpected(memory_error());
    }
    return Mapping(static_cast<std::byte*>(data), size);
}

}  // namespace page_probe::ipc
