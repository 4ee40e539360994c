// Payload encoding and its validating decoder.
#include "headless/libpage_probe/internal/ipc/wire.h"

#include <fmt/format.h>

namespace page_probe::ipc {

namespace {

constexpr std::size_t kObjectHeader = 8;

constexpr std::size_t align8(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

}  // namespace

Decoded<void> check_kind(const Message& message, Kind kind) {
    const bool expects = (message.flags & kExpectsResponse) != 0;
    const bool is_reply = (message.flags & kIsResponse) != 0;
    switch (kind) {
        case Kind::kRequest:
            if (expects || is_reply) {
                return invalid("a message without a reply is flagged as having one");
            }
            break;
        case Kind::kRequestWithReply:
            if (!expects) {
                return invalid("a request that has a reply does not expect one");
            }
            break;
        case Kind::kReply:
            if (!is_reply) {
                return invalid("a reply is not flagged as one");
            }
            break;
    }
    return {};
}

std::size_t Encoder::add_struct(std::uint32_t size) {
    const std::size_t offset = bytes_.size();
    bytes_.resize(offset + align8(size));
    put<std::uint32_t>(offset, size);
    put<std::uint32_t>(offset + 4, 0);
    return offset;
}

std::size_t Encoder::add_array(std::uint32_t element_size, std::uint32_t count) {
    const std::size_t offset = bytes_.size();
    const std::size_t size = kObjectHeader + std::size_t{element_size} * count;
    bytes_.resize(offset + align8(size));
    put<std::uint32_t>(offset, static_cast<std::uint32_t>(size));
    put<std::uint32_t>(offset + 4, count);
    return offset;
}

void Encoder::put_string(std::size_t field, std::string_view text) {
    const std::size_t array = add_array(1, static_cast<std::uint32_t>(text.size()));
    if (!text.empty()) {
        std::memcpy(bytes_.data() + array + kObjectHeader, text.data(), text.size());
    }
    point(field, array);
}

void Encoder::put_handle(std::size_t field, Fd fd) {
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
    bytes_.clear();
    handles_.clear();
    return message;
}

Decoded<std::size_t> Decoder::claim(std::size_t offset, std::size_t size) {
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
        return invalid(fmt::format("object at {} of {} bytes is out of bounds", offset, size));
    }
    claimed_ = align8(offset + size);
    return offset;
}

Decoded<std::size_t> Decoder::root(std::uint32_t size) {
    if (bytes_.size() < kObjectHeader) {
        return invalid("payload too short");
    }
    const auto bytes = get<std::uint32_t>(0);
    const auto version = get<std::uint32_t>(4);
    if (bytes != size || version != 0) {
        return invalid(
            fmt::format("parameters of {} bytes, version {}; expected {} bytes, version 0", bytes,
                        version, size));
    }
    return claim(0, size);
}

Decoded<std::size_t> Decoder::follow(std::size_t field) {
    const auto offset = get<std::uint64_t>(field);
    if (offset == 0) {
        return invalid(fmt::format("null pointer at {}", field));
    }
    if (offset > bytes_.size() - field) {
        return invalid(fmt::format("pointer at {} leaves the payload", field));
    }
    const std::size_t target = field + offset;
    if (target % 8 != 0) {
        return invalid(fmt::format("pointer at {} is misaligned", field));
    }
    if (target < claimed_) {
        return invalid(fmt::format("pointer at {} points back into claimed memory", field));
    }
    if (bytes_.size() - target < kObjectHeader) {
        return invalid(fmt::format("object at {} is out of bounds", target));
    }
    return target;
}

Decoded<std::size_t> Decoder::child_struct(std::size_t field, std::uint32_t size) {
    auto target = follow(field);
    if (!target) {
        return target;
    }
    const auto bytes = get<std::uint32_t>(*target);
    const auto version = get<std::uint32_t>(*target + 4);
    if (bytes != size || version != 0) {
        return invalid(fmt::format("struct at {} of {} bytes, version {}; expected {} bytes",
                                   *target, bytes, version, size));
    }
    return claim(*target, size);
}

Decoded<std::pair<std::size_t, std::uint32_t>> Decoder::array(std::size_t field,
                                                              std::uint32_t element_size) {
    auto target = follow(field);
    if (!target) {
        return std::unexpected(target.error());
    }
    const auto bytes = get<std::uint32_t>(*target);
    const auto count = get<std::uint32_t>(*target + 4);
    const std::uint64_t expected = kObjectHeader + std::uint64_t{element_size} * count;
    if (bytes != expected) {
        return invalid(
            fmt::format("array at {} of {} bytes for {} elements", *target, bytes, count));
    }
    if (auto claimed = claim(*target, bytes); !claimed) {
        return std::unexpected(claimed.error());
    }
    return std::pair{*target + kObjectHeader, count};
}

Decoded<std::string> Decoder::string(std::size_t field) {
    auto elements = array(field, 1);
    if (!elements) {
        return std::unexpected(elements.error());
    }
    const char* first = reinterpret_cast<const char*>(bytes_.data() + elements->first);
    return std::string(first, elements->second);
}

Decoded<std::vector<std::string>> Decoder::string_array(std::size_t field) {
    auto elements = array(field, 8);
    if (!elements) {
        return std::unexpected(elements.error());
    }
    std::vector<std::string> strings;
    strings.reserve(elements->second);
    for (std::uint32_t i = 0; i < elements->second; ++i) {
        auto text = string(elements->first + std::size_t{8} * i);
        if (!text) {
            return std::unexpected(text.error());
        }
        strings.push_back(std::move(*text));
    }
    return strings;
}

Decoded<Fd> Decoder::handle(std::size_t field) {
    const auto index = get<std::uint32_t>(field);
    if (index >= handles_.size()) {
        return invalid(fmt::format("handle index {} of {} descriptors", index, handles_.size()));
    }
    if (index < next_handle_) {
        return invalid(fmt::format("handle index {} out of order", index));
    }
    next_handle_ = std::size_t{index} + 1;
    Fd fd = std::move(handles_[index]);
    if (!fd) {
        return invalid(fmt::format("handle index {} is not a descriptor", index));
    }
    return fd;
}

}  // namespace page_probe::ipc
