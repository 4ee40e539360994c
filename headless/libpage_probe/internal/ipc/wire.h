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

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

// A struct's layout: its size (header included) as kSize, and its fields as
// Field constants. The encoder and the decoder of a message read the same
// layout, so the two cannot disagree on an offset.
template <typename L>
concept Layout = requires {
    { L::kSize } -> std::convertible_to<std::uint32_t>;
};

// A field `offset` bytes into its struct, holding a T: an integer, a string
// (std::string: pointer to an array of bytes), an array of strings
// (std::vector<std::string>), a descriptor (Fd: handle index), or a struct of
// layout T (pointer).
template <typename T>
struct Field {
    std::size_t offset;
};

// The parameters of a method that has none, and of one with a single string.
struct NoParams {
    static constexpr std::uint32_t kSize = 8;
};
struct TextParams {
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<std::string> kText{8};
};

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

    // Appends the root struct of layout L; returns its offset.
    template <Layout L>
    std::size_t add_root() {
        return add_struct(L::kSize);
    }
    // Appends a struct of layout L and points `field` of the struct at
    // `base` at it; returns its offset.
    template <Layout L>
    std::size_t add(std::size_t base, Field<L> field) {
        const std::size_t child = add_struct(L::kSize);
        point(base + field.offset, child);
        return child;
    }
    // Writes `field` of the struct at `base`.
    template <std::integral T>
    void write(std::size_t base, Field<T> field, std::type_identity_t<T> value) {
        put<T>(base + field.offset, value);
    }
    void write(std::size_t base, Field<std::string> field, std::string_view text) {
        put_string(base + field.offset, text);
    }
    void write(std::size_t base, Field<Fd> field, Fd fd) {
        put_handle(base + field.offset, std::move(fd));
    }
    void write(std::size_t base, Field<std::vector<std::string>> field,
               std::span<const std::string_view> texts);

    // The payload and descriptors, as a message of `ordinal`.
    Message finish(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id);

private:
    std::vector<std::byte> bytes_;
    std::vector<Fd> handles_;
};

// A message whose parameters are NoParams or TextParams.
Message encode_no_params(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id);
Message encode_text(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id,
                    std::string_view text);

// Reads and validates a payload at once: every reader checks what it reads.
// The first failure is kept; after it every reader does nothing and gives an
// empty value, so that a message's decoder reads straight through and asks
// for its `result` once, at the end.
class Decoder {
public:
    // Refuses a message that is not of `kind`.
    Decoder(Message& message, Kind kind);

    // Claims the root struct, which must be of layout L; its offset.
    template <Layout L>
    std::size_t root() {
        return root(L::kSize);
    }
    // Claims the struct that `field` of the struct at `base` points to.
    template <Layout L>
    std::size_t read(std::size_t base, Field<L> field) {
        return child_struct(base + field.offset, L::kSize);
    }
    // A scalar inside a claimed struct (the struct's claim checked the bounds).
    template <std::integral T>
    T read(std::size_t base, Field<T> field) const {
        T value{};
        if (!failure_) {
            std::memcpy(&value, bytes_.data() + base + field.offset, sizeof value);
        }
        return value;
    }
    std::string read(std::size_t base, Field<std::string> field);
    std::vector<std::string> read(std::size_t base, Field<std::vector<std::string>> field);
    // Takes the descriptor whose index `field` holds.
    Fd read(std::size_t base, Field<Fd> field);

    // Refuses the message for `reason`, unless it is refused already.
    void fail(std::string reason);
    bool failed() const { return failure_.has_value(); }
    // The first failure.
    std::unexpected<Invalid> refusal() const { return std::unexpected(*failure_); }
    // `value`, or the first failure.
    template <typename T>
    Decoded<T> result(T value) const {
        if (failure_) {
            return refusal();
        }
        return value;
    }

private:
    std::size_t root(std::uint32_t size);
    std::size_t child_struct(std::size_t field, std::uint32_t size);
    std::string string(std::size_t field);
    template <typename T>
    T get(std::size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    // The target of the pointer at `field`, checked for direction and
    // alignment; nothing after a failure.
    std::optional<std::size_t> follow(std::size_t field);
    std::optional<std::size_t> claim(std::size_t offset, std::size_t size);
    // The first element and the count of the array `field` points to.
    std::optional<std::pair<std::size_t, std::uint32_t>> array(std::size_t field,
                                                               std::uint32_t element_size);

    std::span<const std::byte> bytes_;
    std::span<Fd> handles_;
    std::size_t claimed_ = 0;
    std::size_t next_handle_ = 0;
    std::optional<Invalid> failure_;
};

// A message of `kind` that must be of `ordinal` and carry NoParams, as a T;
// `method` names it in a failure's reason.
template <typename T>
Decoded<T> decode_no_params(Message& message, Kind kind, std::uint32_t ordinal,
                            std::string_view method) {
    Decoder decoder(message, kind);
    if (message.ordinal != ordinal) {
        decoder.fail("unknown ordinal " + std::to_string(message.ordinal));
        return decoder.refusal();
    }
    decoder.root<NoParams>();
    return in_method(decoder.result(T{}), method);
}

}  // namespace page_probe::ipc
