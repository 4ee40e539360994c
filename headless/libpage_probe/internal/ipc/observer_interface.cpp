// headless.mojom.BrowserObserver messages.
#include "headless/libpage_probe/internal/ipc/observer_interface.h"

#include <fmt/format.h>

#include <algorithm>

namespace page_probe::ipc::observer {

namespace {

// The structures of these messages; encode and decode both read them.
struct RegionLayout {
    // Offsets count from the start of the struct, whose first 8 bytes are its size and version, so
    // the first field sits at 8. kSize counts the tail padding too: 8 header + 4 handle index + 4
    // padding = 16.
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<Fd> kBuffer{8};
};
struct FrameInfoLayout {
    // The last field ends at 28 and padding fills the struct to 32. The decoder compares the
    // encoded size with kSize for equality, so a change here must reach both peers.
    static constexpr std::uint32_t kSize = 32;
    static constexpr Field<std::int64_t> kTimestamp{8};
    static constexpr Field<std::uint32_t> kFormat{16};
    static constexpr Field<std::uint32_t> kCodedWidth{20};
    static constexpr Field<std::uint32_t> kCodedHeight{24};
};
struct OnFrameParams {
    // Region and info are 8-byte pointers to structs of their own. The callbacks take two 4-byte
    // slots, handle index and version: 8 + 8 + 8 + 4 + 4 = 32.
    static constexpr std::uint32_t kSize = 32;
    static constexpr Field<RegionLayout> kRegion{8};
    static constexpr Field<FrameInfoLayout> kInfo{16};
    static constexpr Field<Fd> kCallbacks{24};
    static constexpr Field<std::uint32_t> kCallbacksVersion{28};
};
struct PageResultLayout {
    static constexpr std::uint32_t kSize = 40;
    static constexpr Field<std::int64_t> kLoadingTime{8};
    static constexpr Field<std::int64_t> kFirstContentfulPaint{16};
    static constexpr Field<std::int64_t> kBytesTransferred{24};
    static constexpr Field<std::int32_t> kStatusCode{32};
};
struct OnPageLoadedParams {
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<PageResultLayout> kResult{8};
};
struct MapLayout {
    static constexpr std::uint32_t kSize = 24;
    // Two parallel arrays joined by index; the decoder has to check that their lengths agree.
    static constexpr Field<std::vector<std::string>> kKeys{8};
    static constexpr Field<std::vector<std::string>> kValues{16};
};
struct OnKeyValuesParams {
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<MapLayout> kMap{8};
};
struct OnConsoleMessageParams {
    static constexpr std::uint32_t kSize = 32;
    static constexpr Field<std::uint32_t> kLevel{8};
    // The line shares an 8-byte slot with the level, ahead of both strings, so the wire order
    // differs from the member order of OnConsoleMessage.
    static constexpr Field<std::uint32_t> kLine{12};
    static constexpr Field<std::string> kMessage{16};
    static constexpr Field<std::string> kSource{24};
};

}  // namespace

// Takes the request by value because both descriptors are moved out of it into the message.
Message encode(OnFrame request, std::uint64_t request_id) {
    using P = OnFrameParams;
    Encoder encoder;
    const std::size_t root = encoder.add_root<P>();
    // The region struct is appended before the info struct because read_on_frame follows the
    // pointers in that order, and the decoder refuses a pointer to anything before the end of the
    // object it last claimed.
    const std::size_t region = encoder.add(root, P::kRegion);
    encoder.write(region, RegionLayout::kBuffer, std::move(request.region));
    const std::size_t info = encoder.add(root, P::kInfo);
    encoder.write(info, FrameInfoLayout::kTimestamp, request.info.timestamp_us);
    encoder.write(info, FrameInfoLayout::kFormat, static_cast<std::uint32_t>(request.info.format));
    encoder.write(info, FrameInfoLayout::kCodedWidth, request.info.coded_width);
    encoder.write(info, FrameInfoLayout::kCodedHeight, request.info.coded_height);
    // Written after the region's buffer, so the buffer gets handle index 0 and the callbacks index
    // 1. The decoder refuses indices that do not rise in reading order.
    encoder.write(root, P::kCallbacks, std::move(request.callbacks));
    encoder.write(root, P::kCallbacksVersion, 0);
    return encoder.finish(kOnFrame, kExpectsResponse, request_id);
}

// A one-way message: no flags and request id 0, since no reply has to be matched to it.
Message encode(const OnPageLoaded& request) {
    using R = PageResultLayout;
    Encoder encoder;
    const std::size_t result =
        encoder.add(encoder.add_root<OnPageLoadedParams>(), OnPageLoadedParams::kResult);
    encoder.write(result, R::kLoadingTime, request.result.loading_time);
    encoder.write(result, R::kFirstContentfulPaint, request.result.first_contentful_paint);
    encoder.write(result, R::kBytesTransferred, request.result.bytes_transferred);
    encoder.write(result, R::kStatusCode, request.result.status_code);
    return encoder.finish(kOnPageLoaded, 0, 0);
}

Message encode(const OnPageLoadError&) {
    return encode_no_params(kOnPageLoadError, 0, 0);
}

Message encode(const OnKeyValues& request) {
    Encoder encoder;
    const std::size_t map =
        encoder.add(encoder.add_root<OnKeyValuesParams>(), OnKeyValuesParams::kMap);
    // The views borrow the strings of `request`, which outlives the encoder's write, so the text
    // is copied just once, into the payload.
    std::vector<std::string_view> keys;
    std::vector<std::string_view> values;
    for (const auto& [key, value] : request.values) {
        keys.push_back(key);
        values.push_back(value);
    }
    // Keys go before values, the order in which read_on_key_values follows the two pointers.
    encoder.write(map, MapLayout::kKeys, keys);
    encoder.write(map, MapLayout::kValues, values);
    return encoder.finish(kOnKeyValues, 0, 0);
}

Message encode(const OnConsoleMessage& request) {
    using P = OnConsoleMessageParams;
    Encoder encoder;
    const std::size_t root = encoder.add_root<P>();
    encoder.write(root, P::kLevel, request.level);
    encoder.write(root, P::kLine, request.line);
    encoder.write(root, P::kMessage, request.message);
    encoder.write(root, P::kSource, request.source);
    return encoder.finish(kOnConsoleMessage, 0, 0);
}

Message encode(const OnJavaScriptSendMessage& request) {
    return encode_text(kOnJavaScriptSendMessage, 0, 0, request.message);
}

Message encode(const OnBrowserLog& request) {
    return encode_text(kOnBrowserLog, 0, 0, request.line);
}

// The reply carries OnFrame's own ordinal; the kIsResponse flag is what tells it from the request.
Message encode(const OnFrameReply&, std::uint64_t request_id) {
    return encode_no_params(kOnFrame, kIsResponse, request_id);
}

namespace {

// Reads the fields in the order encode laid them out. A failed check does not return early: the
// decoder keeps the first reason, and the value built here goes to decoder.result along with it.
OnFrame read_on_frame(Decoder& decoder) {
    using P = OnFrameParams;
    using I = FrameInfoLayout;
    const std::size_t root = decoder.root<P>();
    Fd buffer = decoder.read(decoder.read(root, P::kRegion), RegionLayout::kBuffer);
    const std::size_t info_struct = decoder.read(root, P::kInfo);
    FrameInfo info;
    info.timestamp_us = decoder.read(info_struct, I::kTimestamp);
    // Kept as a plain number until it is checked. info.format is not assigned, because its
    // default, kBgra, is the one value that passes.
    const std::uint32_t format = decoder.read(info_struct, I::kFormat);
    info.coded_width = decoder.read(info_struct, I::kCodedWidth);
    info.coded_height = decoder.read(info_struct, I::kCodedHeight);
    if (format != static_cast<std::uint32_t>(PixelFormat::kBgra)) {
        decoder.fail(fmt::format("unknown pixel format {}", format));
    }
    // Zero sides are refused, as a frame without bytes cannot be mapped. The upper limit bounds
    // frame_bytes at 16384 * 16384 * 4 = 1073741824 bytes.
    if (info.coded_width == 0 || info.coded_height == 0 || info.coded_width > kMaxFrameSide ||
        info.coded_height > kMaxFrameSide) {
        decoder.fail(fmt::format("coded size {}x{}", info.coded_width, info.coded_height));
    }
    Fd callbacks = decoder.read(root, P::kCallbacks);
    if (decoder.read(root, P::kCallbacksVersion) != 0) {
        decoder.fail("callbacks of an unknown version");
    }
    return OnFrame{std::move(buffer), info, std::move(callbacks)};
}

OnPageLoaded read_on_page_loaded(Decoder& decoder) {
    using R = PageResultLayout;
    const std::size_t result =
        decoder.read(decoder.root<OnPageLoadedParams>(), OnPageLoadedParams::kResult);
    // The values fill PageResult by position. The first three share a type, so swapping two of
    // them would still compile and mix up the results.
    return OnPageLoaded{PageResult{
        decoder.read(result, R::kLoadingTime),
        decoder.read(result, R::kFirstContentfulPaint),
        decoder.read(result, R::kBytesTransferred),
        decoder.read(result, R::kStatusCode),
    }};
}

OnKeyValues read_on_key_values(Decoder& decoder) {
    const std::size_t map =
        decoder.read(decoder.root<OnKeyValuesParams>(), OnKeyValuesParams::kMap);
    std::vector<std::string> keys = decoder.read(map, MapLayout::kKeys);
    std::vector<std::string> values = decoder.read(map, MapLayout::kValues);
    OnKeyValues decoded;
    // The loop below indexes both arrays by the keys' count, so unequal lengths must stop here. If
    // an array failed to decode, the lengths may differ as well, but the decoder still holds that
    // earlier reason.
    if (keys.size() != values.size()) {
        decoder.fail(fmt::format("{} keys with {} values", keys.size(), values.size()));
        return decoded;
    }
    decoded.values.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        decoded.values.emplace_back(std::move(keys[i]), std::move(values[i]));
    }
    // A sorted map: byte order of the keys, the first of a repeated key wins.
    std::ranges::stable_sort(decoded.values, {}, &std::pair<std::string, std::string>::first);
    // unique drops only adjacent repeats, hence the sort before it, and the stable sort keeps
    // repeats in arrival order. For example (b,1), (a,2), (b,3) sorts to (a,2), (b,1), (b,3) and
    // ends as (a,2), (b,1).
    const auto repeated =
        std::ranges::unique(decoded.values, {}, &std::pair<std::string, std::string>::first);
    decoded.values.erase(repeated.begin(), repeated.end());
    return decoded;
}

OnConsoleMessage read_on_console_message(Decoder& decoder) {
    using P = OnConsoleMessageParams;
    const std::size_t root = decoder.root<P>();
    OnConsoleMessage console;
    console.level = decoder.read(root, P::kLevel);
    console.line = decoder.read(root, P::kLine);
    // The level is unsigned, so this one comparison covers the whole range 0 to 3. The line number
    // is taken as it comes.
    if (console.level > kMaxConsoleLevel) {
        decoder.fail(fmt::format("level {} out of range", console.level));
    }
    // Message before source, as encoded: reading them the other way round would make the message's
    // pointer point backwards and fail.
    console.message = decoder.read(root, P::kMessage);
    console.source = decoder.read(root, P::kSource);
    return console;
}

std::string read_text(Decoder& decoder) {
    return decoder.read(decoder.root<TextParams>(), TextParams::kText);
}

Decoded<Request> decode_request_body(Message& message) {
    // OnFrame alone must be flagged as expecting a reply. An unknown ordinal is checked as a
    // one-way request and then falls out of the switch to the failure at the end.
    Decoder decoder(message,
                    message.ordinal == kOnFrame ? Kind::kRequestWithReply : Kind::kRequest);
    switch (message.ordinal) {
        case kOnFrame:
            // The argument is evaluated before result runs, so a failure met while reading is
            // already recorded when result is called.
            return decoder.result<Request>(read_on_frame(decoder));
        case kOnPageLoaded:
            return decoder.result<Request>(read_on_page_loaded(decoder));
        case kOnPageLoadError:
            // There is nothing to read, but root still checks the size and version of the empty
            // parameter struct.
            decoder.root<NoParams>();
            return decoder.result<Request>(OnPageLoadError{});
        case kOnKeyValues:
            return decoder.result<Request>(read_on_key_values(decoder));
        case kOnConsoleMessage:
            return decoder.result<Request>(read_on_console_message(decoder));
        case kOnJavaScriptSendMessage:
            return decoder.result<Request>(OnJavaScriptSendMessage{read_text(decoder)});
        case kOnBrowserLog:
            return decoder.result<Request>(OnBrowserLog{read_text(decoder)});
    }
    decoder.fail(fmt::format("unknown ordinal {}", message.ordinal));
    return decoder.refusal();
}

// Needs a case for each ordinal that decode_request_body handles; an ordinal without one gets an
// empty name.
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
    // OnFrame is the only method with a reply, so the expected ordinal is fixed.
    return decode_no_params<OnFrameReply>(message, Kind::kReply, kOnFrame, method_name(kOnFrame));
}

}  // namespace page_probe::ipc::observer
