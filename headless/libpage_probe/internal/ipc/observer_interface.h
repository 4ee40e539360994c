// headless.mojom.BrowserObserver (version 0): implemented by the host, called
// by the child on the connection that Observe's reply handed over.
//
//   ordinal  method                   parameters (packed)
//   0        OnFrame                  32: 8 region, 16 info, 24 callbacks handle,
//                                         28 callbacks version
//   1        OnPageLoaded             16: 8 result (PageResult)
//   2        OnPageLoadError          8: header only
//   3        OnKeyValues              16: 8 map of string to string
//   4        OnConsoleMessage         32: 8 level, 12 line, 16 message, 24 source
//   5        OnJavaScriptSendMessage  16: 8 message
//   6        OnBrowserLog             16: 8 line
//
// Only OnFrame has a reply (8 bytes, header only), which the host sends as
// soon as the listener has seen the frame, before the frame is released.
//
// Structures:
//   region      16: 8 handle of the buffer (a read-only memfd sealed against
//                   shrink and grow), 12 padding
//   info        32: 8 timestamp in microseconds (i64), 16 pixel format,
//                   20 coded width, 24 coded height, 28 padding
//   PageResult  40: 8 loading_time, 16 first_contentful_paint,
//                   24 bytes_transferred (i64 each), 32 status_code (i32),
//                   36 padding
//   map         24: 8 array of keys, 16 array of values (arrays of strings
//                   of equal length; the value at index i is the key's at i)
//
// The callbacks handle is the host's end of a new connection of
// viz.mojom.FrameSinkVideoConsumerFrameCallbacks (frame_callbacks.h): the
// buffer is the child's again when the host sends Done on it or closes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"
#include "headless/libpage_probe/internal/ipc/wire.h"

namespace page_probe::ipc::observer {

inline constexpr std::string_view kName = "headless.mojom.BrowserObserver";

enum Ordinal : std::uint32_t {
    kOnFrame = 0,
    kOnPageLoaded = 1,
    kOnPageLoadError = 2,
    kOnKeyValues = 3,
    kOnConsoleMessage = 4,
    kOnJavaScriptSendMessage = 5,
    kOnBrowserLog = 6,
};

// Frames are 4 bytes a pixel, B, G, R, A, rows of width times 4 bytes, top
// row first.
enum class PixelFormat : std::uint32_t { kBgra = 1 };
// The largest coded width or height a frame info may carry.
inline constexpr std::uint32_t kMaxFrameSide = 16384;
// Console levels: debug 0, log and info 1, warning 2, error 3.
inline constexpr std::uint32_t kMaxConsoleLevel = 3;

struct FrameInfo {
    std::int64_t timestamp_us = 0;
    PixelFormat format = PixelFormat::kBgra;
    std::uint32_t coded_width = 0;
    std::uint32_t coded_height = 0;
};

// Bytes a buffer needs for a frame of `info`.
inline std::uint64_t frame_bytes(const FrameInfo& info) {
    return std::uint64_t{info.coded_width} * info.coded_height * 4;
}

struct PageResult {
    std::int64_t loading_time = 0;
    std::int64_t first_contentful_paint = 0;
    std::int64_t bytes_transferred = 0;
    std::int32_t status_code = 0;
};

struct OnFrame {
    Fd region;
    FrameInfo info;
    Fd callbacks;
};
struct OnFrameReply {};
struct OnPageLoaded {
    PageResult result;
};
struct OnPageLoadError {};
// Decoded: ordered by the bytes of the keys, a repeated key with its first
// value. Encoded as given.
struct OnKeyValues {
    std::vector<std::pair<std::string, std::string>> values;
};
struct OnConsoleMessage {
    std::uint32_t level = 0;
    std::string message;
    std::uint32_t line = 0;
    std::string source;
};
struct OnJavaScriptSendMessage {
    std::string message;
};
struct OnBrowserLog {
    std::string line;
};

using Request = std::variant<OnFrame, OnPageLoaded, OnPageLoadError, OnKeyValues, OnConsoleMessage,
                             OnJavaScriptSendMessage, OnBrowserLog>;

// OnFrame expects a reply: give it a request id. The others take none.
Message encode(OnFrame request, std::uint64_t request_id);
Message encode(const OnPageLoaded& request);
Message encode(const OnPageLoadError& request);
Message encode(const OnKeyValues& request);
// Writes any level, so that a test can send an invalid one.
Message encode(const OnConsoleMessage& request);
Message encode(const OnJavaScriptSendMessage& request);
Message encode(const OnBrowserLog& request);
Message encode(const OnFrameReply& reply, std::uint64_t request_id);

Decoded<Request> decode_request(Message& message);
Decoded<OnFrameReply> decode_reply(Message& message);

}  // namespace page_probe::ipc::observer
