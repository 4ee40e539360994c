// headless.mojom.Browser messages.
#include "headless/libpage_probe/internal/ipc/browser_interface.h"

#include <fmt/format.h>

#include "headless/libpage_probe/internal/ipc/url_text.h"

namespace page_probe::ipc::browser {

namespace {

constexpr std::uint32_t kObserveSize = 32;
constexpr std::uint32_t kObserveReplySize = 16;
constexpr std::uint32_t kStringParamsSize = 16;
constexpr std::uint32_t kEmptySize = 8;
constexpr std::uint32_t kUrlSize = 16;

void put_url(Encoder& encoder, std::size_t field, std::string_view url) {
    const std::size_t url_struct = encoder.add_struct(kUrlSize);
    encoder.point(field, url_struct);
    encoder.put_string(url_struct + 8, url_for_wire(url));
}

Decoded<std::string> get_url(Decoder& decoder, std::size_t field) {
    auto url_struct = decoder.child_struct(field, kUrlSize);
    if (!url_struct) {
        return std::unexpected(url_struct.error());
    }
    auto text = decoder.string(*url_struct + 8);
    if (!text) {
        return text;
    }
    if (text->size() > kMaxUrlLength || (!text->empty() && !is_valid_url(*text))) {
        return invalid("url does not parse");
    }
    return text;
}

Message string_message(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id,
                       std::string_view text) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kStringParamsSize);
    encoder.put_string(root + 8, text);
    return encoder.finish(ordinal, flags, request_id);
}

Message empty_message(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id) {
    Encoder encoder;
    encoder.add_struct(kEmptySize);
    return encoder.finish(ordinal, flags, request_id);
}

Decoded<std::string> decode_string_message(Message& message) {
    Decoder decoder(message);
    auto root = decoder.root(kStringParamsSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    return decoder.string(*root + 8);
}

Decoded<void> decode_empty(Message& message) {
    Decoder decoder(message);
    if (auto root = decoder.root(kEmptySize); !root) {
        return std::unexpected(root.error());
    }
    return {};
}

}  // namespace

Message encode(const Observe& request, std::uint64_t request_id) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kObserveSize);
    put_url(encoder, root + 8, request.url);
    put_url(encoder, root + 16, request.second_url);
    encoder.put_string(root + 24, request.text);
    return encoder.finish(kObserve, kExpectsResponse, request_id);
}

Message encode(const ExecuteJavaScript& request, std::uint64_t request_id) {
    return string_message(kExecuteJavaScript, kExpectsResponse, request_id, request.script);
}

Message encode(const Shutdown&, std::uint64_t request_id) {
    return empty_message(kShutdown, kExpectsResponse, request_id);
}

Message encode(ObserveReply reply, std::uint64_t request_id) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kObserveReplySize);
    encoder.put_handle(root + 8, std::move(reply.observer));
    return encoder.finish(kObserve, kIsResponse, request_id);
}

Message encode(const ExecuteJavaScriptReply& reply, std::uint64_t request_id) {
    return string_message(kExecuteJavaScript, kIsResponse, request_id, reply.result);
}

Message encode(const ShutdownReply&, std::uint64_t request_id) {
    return empty_message(kShutdown, kIsResponse, request_id);
}

namespace {

Decoded<Request> decode_observe(Message& message) {
    Decoder decoder(message);
    auto root = decoder.root(kObserveSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    auto url = get_url(decoder, *root + 8);
    if (!url) {
        return std::unexpected(url.error());
    }
    auto second_url = get_url(decoder, *root + 16);
    if (!second_url) {
        return std::unexpected(second_url.error());
    }
    auto text = decoder.string(*root + 24);
    if (!text) {
        return std::unexpected(text.error());
    }
    return Observe{std::move(*url), std::move(*second_url), std::move(*text)};
}

Decoded<Request> decode_request_body(Message& message) {
    if (auto kind = check_kind(message, Kind::kRequestWithReply); !kind) {
        return std::unexpected(kind.error());
    }
    switch (message.ordinal) {
        case kObserve:
            return decode_observe(message);
        case kExecuteJavaScript: {
            auto script = decode_string_message(message);
            if (!script) {
                return std::unexpected(script.error());
            }
            return ExecuteJavaScript{std::move(*script)};
        }
        case kShutdown:
            if (auto empty = decode_empty(message); !empty) {
                return std::unexpected(empty.error());
            }
            return Shutdown{};
    }
    return invalid(fmt::format("unknown ordinal {}", message.ordinal));
}

Decoded<Reply> decode_reply_body(Message& message) {
    if (auto kind = check_kind(message, Kind::kReply); !kind) {
        return std::unexpected(kind.error());
    }
    switch (message.ordinal) {
        case kObserve: {
            Decoder decoder(message);
            auto root = decoder.root(kObserveReplySize);
            if (!root) {
                return std::unexpected(root.error());
            }
            auto observer = decoder.handle(*root + 8);
            if (!observer) {
                return std::unexpected(observer.error());
            }
            return ObserveReply{std::move(*observer)};
        }
        case kExecuteJavaScript: {
            auto result = decode_string_message(message);
            if (!result) {
                return std::unexpected(result.error());
            }
            return ExecuteJavaScriptReply{std::move(*result)};
        }
        case kShutdown:
            if (auto empty = decode_empty(message); !empty) {
                return std::unexpected(empty.error());
            }
            return ShutdownReply{};
    }
    return invalid(fmt::format("unknown ordinal {}", message.ordinal));
}

constexpr std::string_view method_name(std::uint32_t ordinal) {
    switch (ordinal) {
        case kObserve:
            return "Observe";
        case kExecuteJavaScript:
            return "ExecuteJavaScript";
        case kShutdown:
            return "Shutdown";
    }
    return {};
}

}  // namespace

Decoded<Request> decode_request(Message& message) {
    return in_method(decode_request_body(message), method_name(message.ordinal));
}

Decoded<Reply> decode_reply(Message& message) {
    return in_method(decode_reply_body(message), method_name(message.ordinal));
}

}  // namespace page_probe::ipc::browser
