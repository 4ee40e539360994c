// Shared memory between the library and its child: anonymous memfd files whose
// size is sealed, so that a peer that maps one can never see it shrink under
// the mapping (a read past the end of a shrunk file faults the reader).
//
// Two uses: message payloads too large for one datagram (written once, then
// sealed against any change) and frame buffers (sealed against shrink and
// grow, written by the child again and again, mapped read-only by the host).
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <system_error>
#include <utility>

#include "headless/libpage_probe/internal/ipc/fd.h"

namespace page_probe::ipc {

// The seals every region crossing the channel carries.
inline constexpr unsigned kSizeSeals = 0x0002 /* F_SEAL_SHRINK */ | 0x0004 /* F_SEAL_GROW */;

// A memfd of `size` bytes, not yet sealed (the creator fills it first).
std::expected<Fd, std::error_code> create_memory(std::size_t size, const char* name);

// Adds `seals` (F_SEAL_* bits) to a memfd.
std::expected<void, std::error_code> add_seals(int fd, unsigned seals);

// True when `fd` is a memfd carrying every seal in `seals`.
bool has_seals(int fd, unsigned seals);

// The file's size in bytes.
std::expected<std::size_t, std::error_code> file_size(int fd);

// A second, read-only descriptor of the same memfd: what the child sends, so
// that the host cannot write into a buffer that the child reuses.
std::expected<Fd, std::error_code> reopen_read_only(int fd);

// One mmap of a whole file, unmapped when the owner goes.
class Mapping {
public:
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    Mapping(Mapping&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Mapping& operator=(Mapping&& other) noexcept;
    ~Mapping();

    static std::expected<Mapping, std::error_code> read_only(int fd, std::size_t size);
    static std::expected<Mapping, std::error_code> read_write(int fd, std::size_t size);

    std::byte* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::span<std::byte> bytes() const { return {data_, size_}; }
    bool valid() const { return data_ != nullptr; }

private:
    Mapping(std::byte* data, std::size_t size) : data_(data), size_(size) {}
    void reset();

    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace page_probe::ipc
