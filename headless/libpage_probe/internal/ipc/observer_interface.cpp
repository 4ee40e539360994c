// headless.mojom.BrowserObserver messages.
#include "headless/libpage_probe/internal/ipc/observer_interface.h"

#include <fmt/format.h>

#include <algorithm>

namespace page_probe::ipc::observer {

namespace {

constexpr std::uint32_t kOnFrameSize = 32;
constexpr std::uint32_t kRegionSize = 16;
constexpr std::uint32_t kFrameInfoSize = 32;
constexpr std::uint32_t kPointerParamsSize = 16;
constexpr std::uint32_t kPageResultSize = 40;
constexpr std::uint32_t kMapSize = 24;
constexpr std::uint32_t kConsoleSize = 32;
constexpr std::uint32_t kEmptySize = 8;

Message string_message(std::uint32_t ordinal, std::string_view text) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kPointerParamsSize);
    encoder.put_string(root + 8, text);
    return encoder.finish(ordinal, 0, 0);
}

Message empty_message(std::uint32_t ordinal, std::uint32_t flags, std::uint64_t request_id) {
    Encoder encoder;
    encoder.add_struct(kEmptySize);
    return encoder.finish(ordinal, flags, request_id);
}

void put_string_array(Encoder& encoder, std::size_t field,
                      const std::vector<std::string_view>& texts) {
    const std::size_t array = encoder.add_array(8, static_cast<std::uint32_t>(texts.size()));
    encoder.point(field, array);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        encoder.put_string(array + 8 + 8 * i, texts[i]);
    }
}

}  // namespace

Message encode(OnFrame request, std::uint64_t request_id) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kOnFrameSize);
    const std::size_t region = encoder.add_struct(kRegionSize);
    encoder.point(root + 8, region);
    encoder.put_handle(region + 8, std::move(request.region));
    const std::size_t info = encoder.add_struct(kFrameInfoSize);
    encoder.point(root + 16, info);
    encoder.put<std::int64_t>(info + 8, request.info.timestamp_us);
    encoder.put<std::uint32_t>(info + 16, static_cast<std::uint32_t>(request.info.format));
    encoder.put<std::uint32_t>(info + 20, request.info.coded_width);
    encoder.put<std::uint32_t>(info + 24, request.info.coded_height);
    encoder.put_handle(root + 24, std::move(request.callbacks));
    encoder.put<std::uint32_t>(root + 28, 0);
    return encoder.finish(kOnFrame, kExpectsResponse, request_id);
}

Message encode(const OnPageLoaded& request) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kPointerParamsSize);
    const std::size_t result = encoder.add_struct(kPageResultSize);
    encoder.point(root + 8, result);
    encoder.put<std::int64_t>(result + 8, request.result.loading_time);
    encoder.put<std::int64_t>(result + 16, request.result.first_contentful_paint);
    encoder.put<std::int64_t>(result + 24, request.result.bytes_transferred);
    encoder.put<std::int32_t>(result + 32, request.result.status_code);
    return encoder.finish(kOnPageLoaded, 0, 0);
}

Message encode(const OnPageLoadError&) {
    return empty_message(kOnPageLoadError, 0, 0);
}

Message encode(const OnKeyValues& request) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kPointerParamsSize);
    const std::size_t map = encoder.add_struct(kMapSize);
    encoder.point(root + 8, map);
    std::vector<std::string_view> keys;
    std::vector<std::string_view> values;
    for (const auto& [key, value] : request.values) {
        keys.push_back(key);
        values.push_back(value);
    }
    put_string_array(encoder, map + 8, keys);
    put_string_array(encoder, map + 16, values);
    return encoder.finish(kOnKeyValues, 0, 0);
}

Message encode(const OnConsoleMessage& request) {
    Encoder encoder;
    const std::size_t root = encoder.add_struct(kConsoleSize);
    encoder.put<std::uint32_t>(root + 8, request.level);
    encoder.put<std::uint32_t>(root + 12, request.line);
    encoder.put_string(root + 16, request.message);
    encoder.put_string(root + 24, request.source);
    return encoder.finish(kOnConsoleMessage, 0, 0);
}

Message encode(const OnJavaScriptSendMessage& request) {
    return string_message(kOnJavaScriptSendMessage, request.message);
}

Message encode(const OnBrowserLog& request) {
    return string_message(kOnBrowserLog, request.line);
}

Message encode(const OnFrameReply&, std::uint64_t request_id) {
    return empty_message(kOnFrame, kIsResponse, request_id);
}

namespace {

Decoded<Request> decode_on_frame(Decoder& decoder) {
    auto root = decoder.root(kOnFrameSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    auto region = decoder.child_struct(*root + 8, kRegionSize);
    if (!region) {
        return std::unexpected(region.error());
    }
    auto buffer = decoder.handle(*region + 8);
    if (!buffer) {
        return std::unexpected(buffer.error());
    }
    auto info_struct = decoder.child_struct(*root + 16, kFrameInfoSize);
    if (!info_struct) {
        return std::unexpected(info_struct.error());
    }
    FrameInfo info;
    info.timestamp_us = decoder.get<std::int64_t>(*info_struct + 8);
    const auto format = decoder.get<std::uint32_t>(*info_struct + 16);
    info.coded_width = decoder.get<std::uint32_t>(*info_struct + 20);
    info.coded_height = decoder.get<std::uint32_t>(*info_struct + 24);
    if (format != static_cast<std::uint32_t>(PixelFormat::kBgra)) {
        return invalid(fmt::format("unknown pixel format {}", format));
    }
    info.format = PixelFormat::kBgra;
    if (info.coded_width == 0 || info.coded_height == 0 || info.coded_width > kMaxFrameSide ||
        info.coded_height > kMaxFrameSide) {
        return invalid(fmt::format("coded size {}x{}", info.coded_width, info.coded_height));
    }
    auto callbacks = decoder.handle(*root + 24);
    if (!callbacks) {
        return std::unexpected(callbacks.error());
    }
    if (decoder.get<std::uint32_t>(*root + 28) != 0) {
        return invalid("callbacks of an unknown version");
    }
    return OnFrame{std::move(*buffer), info, std::move(*callbacks)};
}

Decoded<Request> decode_on_page_loaded(Decoder& decoder) {
    auto root = decoder.root(kPointerParamsSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    auto result = decoder.child_struct(*root + 8, kPageResultSize);
    if (!result) {
        return std::unexpected(result.error());
    }
    return OnPageLoaded{PageResult{
        decoder.get<std::int64_t>(*result + 8),
        decoder.get<std::int64_t>(*result + 16),
        decoder.get<std::int64_t>(*result + 24),
        decoder.get<std::int32_t>(*result + 32),
    }};
}

Decoded<Request> decode_on_key_values(Decoder& decoder) {
    auto root = decoder.root(kPointerParamsSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    auto map = decoder.child_struct(*root + 8, kMapSize);
    if (!map) {
        return std::unexpected(map.error());
    }
    auto keys = decoder.string_array(*map + 8);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    auto values = decoder.string_array(*map + 16);
    if (!values) {
        return std::unexpected(values.error());
    }
    if (keys->size() != values->size()) {
        return invalid(fmt::format("{} keys with {} values", keys->size(), values->size()));
    }
    OnKeyValues decoded;
    decoded.values.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        decoded.values.emplace_back(std::move((*keys)[i]), std::move((*values)[i]));
    }
    // A sorted map: byte order of the keys, the first of a repeated key wins.
    std::ranges::stable_sort(decoded.values, {}, &std::pair<std::string, std::string>::first);
    const auto repeated =
        std::ranges::unique(decoded.values, {}, &std::pair<std::string, std::string>::first);
    decoded.values.erase(repeated.begin(), repeated.end());
    return decoded;
}

Decoded<Request> decode_on_console_message(Decoder& decoder) {
    auto root = decoder.root(kConsoleSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    OnConsoleMessage console;
    console.level = decoder.get<std::uint32_t>(*root + 8);
    console.line = decoder.get<std::uint32_t>(*root + 12);
    if (console.level > kMaxConsoleLevel) {
        return invalid(fmt::format("level {} out of range", console.level));
    }
    auto message = decoder.string(*root + 16);
    if (!message) {
        return std::unexpected(message.error());
    }
    auto source = decoder.string(*root + 24);
    if (!source) {
        return std::unexpected(source.error());
    }
    console.message = std::move(*message);
    console.source = std::move(*source);
    return console;
}

Decoded<std::string> decode_string(Decoder& decoder) {
    auto root = decoder.root(kPointerParamsSize);
    if (!root) {
        return std::unexpected(root.error());
    }
    return decoder.string(*root + 8);
}

Decoded<Request> decode_request_body(Message& message) {
    const Kind kind = message.ordinal == kOnFrame ? Kind::kRequestWithReply : Kind::kRequest;
    if (auto checked = check_kind(message, kind); !checked) {
        return std::unexpected(checked.error());
    }
    Decoder decoder(message);
    switch (message.ordinal) {
        case kOnFrame:
            return decode_on_frame(decoder);
        case kOnPageLoaded:
            return decode_on_page_loaded(decoder);
        case kOnPageLoadError:
            if (auto root = decoder.root(kEmptySize); !root) {
                return std::unexpected(root.error());
            }
            return OnPageLoadError{};
        case kOnKeyValues:
            return decode_on_key_values(decoder);
        case kOnConsoleMessage:
            return decode_on_console_message(decoder);
        case kOnJavaScriptSendMessage: {
            auto text = decode_string(decoder);
            if (!text) {
                return std::unexpected(text.error());
            }
            return OnJavaScriptSendMessage{std::move(*text)};
        }
        case kOnBrowserLog: {
            auto text = decode_string(decoder);
            if (!text) {
                return std::unexpected(text.error());
            }
            return OnBrowserLog{std::move(*text)};
        }
    }
    return invalid(fmt::format("unknown ordinal {}", message.ordinal));
}

constexpr std::string_view method_name(std::uint32_t ordinal) {
    switch (ordinal) {
        case kOnFrame:
            return "OnFrame";
        case kOnPageLoaded:
            return "OnPageLoaded";
        case kOnPageLoadError:
            return "OnPageLoadError";
        case kOnKeyValues:
            return "OnKeyValues";
        case kOnConsoleMessage:
            return "OnConsoleMessage";
        case kOnJavaScriptSendMessage:
            return "OnJavaScriptSendMessage";
        case kOnBrowserLog:
            return "OnBrowserLog";
    }
    return {};
}

}  // namespace

Decoded<Request> decode_request(Message& message) {
    return in_method(decode_request_body(message), method_name(message.ordinal));
}

Decoded<OnFrameReply> decode_reply(Message& message) {
    if (auto kind = check_kind(message, Kind::kReply); !kind) {
        return std::unexpected(kind.error());
    }
    if (message.ordinal != kOnFrame) {
        return invalid(fmt::format("reply of unknown ordinal {}", message.ordinal));
    }
    Decoder decoder(message);
    if (auto root = decoder.root(kEmptySize); !root) {
        return in_method<OnFrameReply>(std::unexpected(root.error()), "OnFrame");
    }
    return OnFrameReply{};
}

}  // namespace page_probe::ipc::observer
