// The wire format shared by the library and its child.
//
// Channels. Every interface connection is one AF_UNIX SOCK_SEQPACKET socket
// pair; one datagram is one message. The Browser connection is the pair whose
// child end the child finds on its command line. Observe's reply hands the
// host one end of a second pair, the observer, whose other end the child
// keeps. Every lent frame hands the host one end of a third pair, the frame's
// callbacks, on which the host sends Done (or which it closes) once.
//
// Message. A 24-byte header, then the payload:
//
//   offset  field       meaning
//   0       size        bytes of header and payload together
//   4       ordinal     the method within the connection's interface
//   8       flags       kExpectsResponse, kIsResponse, kPayloadInMemfd
//   12      reserved    zero
//   16      request_id  chosen by the caller of a method that has a reply;
//                       the reply carries it back; zero otherwise
//
// Descriptors travel beside the datagram (SCM_RIGHTS), in the order in which
// the payload refers to them. A payload larger than kMaxInlinePayload goes in
// a memfd sealed against any change, sent as the datagram's last descriptor;
// the datagram then holds the header only.
//
// Payload. Packed little-endian structures, every object 8-byte aligned:
//   - struct: u32 byte count (header included), u32 version (always 0), fields;
//   - pointer: u64 offset of the target from the pointer's own position,
//     never null here (no field of these interfaces is nullable);
//   - array: u32 byte count (header included), u32 element count, elements;
//     a string is an array of bytes, an array of strings one of pointers;
//   - handle: u32 index into the message's descriptors;
//   - interface: a handle followed by a u32 version (0).
// Objects follow their parent in the order their pointers are met, depth
// first; the receiver claims them in that order and rejects a pointer that
// points backwards, outside the payload or at an unaligned offset, a size
// that does not match, and a descriptor index that is out of range or not
// greater than the previous one. The decoders walk the fixed layouts below,
// four levels deep at most, so no depth limit is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"

namespace page_probe::ipc {

inline constexpr std::size_t kHeaderSize = 24;
// Larger payloads travel in a memfd: a datagram of 1 MiB fails with EMSGSIZE.
inline constexpr std::size_t kMaxInlinePayload = 64 * 1024;
inline constexpr std::size_t kMaxPayload = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxHandles = 8;

enum MessageFlags : std::uint32_t {
    kExpectsResponse = 1u << 0,
    kIsResponse = 1u << 1,
    kPayloadInMemfd = 1u << 2,
};

// A message as its sender builds it and its receiver gets it. The memfd of a
// large payload never shows here: the connection packs and unpacks it.
struct Message {
    std::uint32_t ordinal = 0;
    std::uint32_t flags = 0;
    std::uint64_t request_id = 0;
    std::vector<std::byte> payload;
    std::vector<Fd> handles;
};

// Why a message was refused; logged with the interface's name.
struct Invalid {
    std::string reason;
};

template <typename T>
using Decoded = std::expected<T, Invalid>;

inline std::unexpected<Invalid> invalid(std::string reason) {
    return std::unexpected(Invalid{std::move(reason)});
}

// Names the method in a failure's reason ("OnConsoleMessage: ...").
template <typename T>
Decoded<T> in_method(Decoded<T> decoded, std::string_view method) {
    if (!decoded && !method.empty()) {
        decoded.error().reason = std::string(method) + ": " + decoded.error().reason;
    }
    return decoded;
}

// What a message must be: a request without a reply, one that expects a
// reply, or a reply.
enum class Kind { kRequest, kRequestWithReply, kReply };
Decoded<void> check_kind(const Message& message, Kind kind);

// Builds a payload: allocate objects in the order of their pointers, depth
// first, then fill them.
class Encoder {
public:
    // Appends a struct of `size` bytes (its header included); returns its offset.
    std::size_t add_struct(std::uint32_t size);
    // Appends an array header and room for `count` elements of `element_size`.
    std::size_t add_array(std::uint32_t element_size, std::uint32_t count);

    template <typename T>
    void put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }
    // Makes the pointer field at `field` point at `target`.
    void point(std::size_t field, std::size_t target) { put<std::uint64_t>(field, target - field); }
    // Appends `text` as a string and points `field` at it.
    void put_string(std::size_t field, std::string_view text);
    // Appends `fd` to the message's descriptors and writes its index at `field`.
    void put_handle(std::size_t field, Fd fd);

    // The payload and descriptors, as a message of `ordinal`.
    Message finish(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id);

private:
    std::vector<std::byte> bytes_;
    std::vector<Fd> handles_;
};

// Reads and validates a payload at once: every accessor checks what it reads.
class Decoder {
public:
    explicit Decoder(Message& message) : bytes_(message.payload), handles_(message.handles) {}

    // Claims the root struct, which must be `size` bytes.
    Decoded<std::size_t> root(std::uint32_t size);
    // Claims the struct that the pointer at `field` points to.
    Decoded<std::size_t> child_struct(std::size_t field, std::uint32_t size);
    // The string that the pointer at `field` points to.
    Decoded<std::string> string(std::size_t field);
    // The array of strings that the pointer at `field` points to.
    Decoded<std::vector<std::string>> string_array(std::size_t field);
    // Takes the descriptor whose index is at `field`.
    Decoded<Fd> handle(std::size_t field);

    // A scalar inside a claimed struct (the struct's claim checked the bounds).
    template <typename T>
    T get(std::size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }

private:
    // The target of the pointer at `field`, checked for direction and alignment.
    Decoded<std::size_t> follow(std::size_t field);
    Decoded<std::size_t> claim(std::size_t offset, std::size_t size);
    Decoded<std::pair<std::size_t, std::uint32_t>> array(std::size_t field,
                                                         std::uint32_t element_size);

    std::span<const std::byte> bytes_;
    std::span<Fd> handles_;
    std::size_t claimed_ = 0;
    std::size_t next_handle_ = 0;
};

}  // namespace page_probe::ipc
