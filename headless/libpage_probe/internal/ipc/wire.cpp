// Payload encoding and its validating decoder.
#include "headless/libpage_probe/internal/ipc/wire.h"

#include <fmt/format.h>

namespace page_probe::ipc {

namespace {

// Builds payloads from 8-byte aligned objects and checks them on the way back in. An object opens
// with its size in bytes, then a version for a struct or an element count for an array. The
// encoder appends objects and links them by pointers relative to the pointing field; descriptors
// travel beside the bytes and are named by index. The decoder must read in the order of encoding,
// because claimed_ and next_handle_ move only forward. Its first failure sticks, and later steps
// return empty results.
constexpr std::size_t kObjectHeader = 8;

constexpr std::size_t align8(std::size_t n) {
    // Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
    return (n + 7) & ~std::size_t{7};
}

}  // namespace

std::size_t Encoder::add_struct(std::uint32_t size) {
    const std::size_t offset = bytes_.size();
    bytes_.resize(offset + align8(size));
    put<std::uint32_t>(offset, size);
    put<std::uint32_t>(offset + 4, 0);
    // An offset and not a pointer, since the next object may make bytes_ reallocate.
    return offset;
}

std::size_t Encoder::add_array(std::uint32_t element_size, std::uint32_t count) {
    const std::size_t offset = bytes_.size();
    const std::size_t size = kObjectHeader + std::size_t{element_size} * count;
    bytes_.resize(offset + align8(size));
    // The header holds the size without padding: five characters give 8 + 5 = 13, though the array
    // takes up 16 bytes.
    put<std::uint32_t>(offset, static_cast<std::uint32_t>(size));
    put<std::uint32_t>(offset + 4, count);
    return offset;
}

void Encoder::put_string(std::size_t field, std::string_view text) {
    const std::size_t array = add_array(1, static_cast<std::uint32_t>(text.size()));
    // An empty view may have a null data pointer, which memcpy must not get. The empty string
    // still has its 8-byte array, because the decoder refuses a null pointer.
    if (!text.empty()) {
        std::memcpy(bytes_.data() + array + kObjectHeader, text.data(), text.size());
    }
    point(field, array);
}

void Encoder::put_handle(std::size_t field, Fd fd) {
    // The index is the place the descriptor is about to take, so indices rise in the order of
    // writing.
    put<std::uint32_t>(field, static_cast<std::uint32_t>(handles_.size()));
    handles_.push_back(std::move(fd));
}

Message Encoder::finish(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id) {
    Message message;
    message.ordinal = ordinal;
    message.flags = flags;
    message.request_id = request_id;
    message.payload = std::move(bytes_);
    message.handles = std::move(handles_);
    // A moved-from vector has no guaranteed content; clearing makes both empty for certain.
    bytes_.clear();
    handles_.clear();
    return message;
}

void Encoder::write(std::size_t base, Field<std::vector<std::string>> field,
                    std::span<const std::string_view> texts) {
    const std::size_t array = add_array(8, static_cast<std::uint32_t>(texts.size()));
    point(base + field.offset, array);
    // The slots come first and the strings follow in index order. Slot i sits at array + 8 + 8 *
    // i, so the third is at array + 24.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        put_string(array + kObjectHeader + 8 * i, texts[i]);
    }
}

Message encode_no_params(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id) {
    Encoder encoder;
    encoder.add_root<NoParams>();
    return encoder.finish(ordinal, flags, request_id);
}

Message encode_text(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id,
                    std::string_view text) {
    Encoder encoder;
    encoder.write(encoder.add_root<TextParams>(), TextParams::kText, text);
    return encoder.finish(ordinal, flags, request_id);
}

Decoder::Decoder(Message& message, Kind kind) : bytes_(message.payload), handles_(message.handles) {
    // The flags are checked before any payload is read. A mismatch is then the first failure, and
    // root returns without looking at the bytes.
    const bool expects = (message.flags & kExpectsResponse) != 0;
    const bool is_reply = (message.flags & kIsResponse) != 0;
    switch (kind) {
        case Kind::kRequest:
            if (expects || is_reply) {
                fail("a message without a reply is flagged as having one");
            }
            break;
        case Kind::kRequestWithReply:
            if (!expects) {
                fail("a request that has a reply does not expect one");
            }
            break;
        case Kind::kReply:
            if (!is_reply) {
                fail("a reply is not flagged as one");
            }
            break;
    }
}

void Decoder::fail(std::string reason) {
    // Keeps the first reason, as later failures may just follow from it.
    if (!failure_) {
        failure_ = Invalid{std::move(reason)};
    }
}

std::optional<std::size_t> Decoder::claim(std::size_t offset, std::size_t size) {
    // Subtracts instead of adding, so a huge size cannot wrap around. With 40 bytes, an object of
    // 16 at offset 32 fails because 16 > 8.
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
        fail(fmt::format("object at {} of {} bytes is out of bounds", offset, size));
        return std::nullopt;
    }
    // The next object may not start below this point: 13 bytes at offset 16 end at 29, which
    // rounds to 32.
    claimed_ = align8(offset + size);
    return offset;
}

std::size_t Decoder::root(std::uint32_t size) {
    if (failure_) {
        return 0;
    }
    if (bytes_.size() < kObjectHeader) {
        fail("payload too short");
        return 0;
    }
    const auto bytes = get<std::uint32_t>(0);
    const auto version = get<std::uint32_t>(4);
    if (bytes != size || version != 0) {
        fail(fmt::format("parameters of {} bytes, version {}; expected {} bytes, version 0", bytes,
                         version, size));
        return 0;
    }
    // Only the 8 header bytes are known to exist so far; claim checks the rest of the struct.
    return claim(0, size).value_or(0);
}

std::optional<std::size_t> Decoder::follow(std::size_t field) {
    if (failure_) {
        return std::nullopt;
    }
    const auto offset = get<std::uint64_t>(field);
    // Relative to the field itself: a field at 8 holding 24 leads to 32. The sum may wrap for a
    // huge offset, but it is used only once the range check below has passed.
    const std::size_t target = field + offset;
    if (offset == 0) {
        fail(fmt::format("null pointer at {}", field));
    } else if (offset > bytes_.size() - field) {
        fail(fmt::format("pointer at {} leaves the payload", field));
    } else if (target % 8 != 0) {
        fail(fmt::format("pointer at {} is misaligned", field));
    } else if (target < claimed_) {
        // Forward-only pointers rule out cycles and two fields sharing one object.
        fail(fmt::format("pointer at {} points back into claimed memory", field));
    } else if (bytes_.size() - target < kObjectHeader) {
        fail(fmt::format("object at {} is out of bounds", target));
    } else {
        return target;
    }
    return std::nullopt;
}

std::size_t Decoder::child_struct(std::size_t field, std::uint32_t size) {
    const auto target = follow(field);
    if (!target) {
        return 0;
    }
    // follow has made sure that the 8 header bytes are there.
    const auto bytes = get<std::uint32_t>(*target);
    const auto version = get<std::uint32_t>(*target + 4);
    if (bytes != size || version != 0) {
        fail(fmt::format("struct at {} of {} bytes, version {}; expected {} bytes", *target, bytes,
                         version, size));
        return 0;
    }
    return claim(*target, size).value_or(0);
}

std::optional<std::pair<std::size_t, std::uint32_t>> Decoder::array(std::size_t field,
                                                                    std::uint32_t element_size) {
    const auto target = follow(field);
    if (!target) {
        return std::nullopt;
    }
    const auto bytes = get<std::uint32_t>(*target);
    const auto count = get<std::uint32_t>(*target + 4);
    // Computed in 64 bits: in 32 bits, 0x20000000 elements of 8 bytes would wrap to 0 and match an
    // array that is just a header.
    const std::uint64_t expected = kObjectHeader + std::uint64_t{element_size} * count;
    if (bytes != expected) {
        fail(fmt::format("array at {} of {} bytes for {} elements", *target, bytes, count));
        return std::nullopt;
    }
    // Once claimed, the elements are known to lie inside the payload, so the count is bounded by
    // its size before anything is copied or reserved.
    if (!claim(*target, bytes)) {
        return std::nullopt;
    }
    return std::pair{*target + kObjectHeader, count};
}

std::string Decoder::string(std::size_t field) {
    const auto elements = array(field, 1);
    if (!elements) {
        return {};
    }
    const char* first = reinterpret_cast<const char*>(bytes_.data() + elements->first);
    // Copies by length, so zero bytes inside the text are kept.
    return std::string(first, elements->second);
}

std::string Decoder::read(std::size_t base, Field<std::string> field) {
    return string(base + field.offset);
}

std::vector<std::string> Decoder::read(std::size_t base, Field<std::vector<std::string>> field) {
    const auto elements = array(base + field.offset, 8);
    std::vector<std::string> strings;
    if (!elements) {
        return strings;
    }
    strings.reserve(elements->second);
    // Stops at the first bad string; the strings read so far are returned with the failure
    // recorded.
    for (std::uint32_t i = 0; i < elements->second && !failure_; ++i) {
        strings.push_back(string(elements->first + std::size_t{8} * i));
    }
    return strings;
}

Fd Decoder::read(std::size_t base, Field<Fd> field) {
    if (failure_) {
        return Fd();
    }
    const auto index = get<std::uint32_t>(base + field.offset);
    if (index >= handles_.size()) {
        fail(fmt::format("handle index {} of {} descriptors", index, handles_.size()));
        return Fd();
    }
    // Indices may skip but not repeat or fall: 0 then 2 passes, 2 then 1 fails. This keeps one
    // descriptor from being taken twice.
    if (index < next_handle_) {
        fail(fmt::format("handle index {} out of order", index));
        return Fd();
    }
    next_handle_ = std::size_t{index} + 1;
    // Ownership moves to the caller and leaves the slot empty. A slot that was empty from the
    // start is reported below.
    Fd fd = std::move(handles_[index]);
    if (!fd) {
        fail(fmt::format("handle index {} is not a descriptor", index));
    }
    return fd;
}

}  // namespace page_probe::ipc
