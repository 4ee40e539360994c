// headless.mojom.Browser (version 0): implemented by the child, called by the
// host on the connection whose child end is named by the child's command
// line switch kChannelSwitch.
//
//   ordinal  method             parameters (packed)             reply (packed)
//   0        Observe            32: 8 url, 16 second_url,       16: 8 observer handle,
//                                   24 text                         12 padding
//   1        ExecuteJavaScript  16: 8 script                    16: 8 result
//   2        Shutdown           8: header only                  8: header only
//
// url and second_url are url.mojom.Url structs (16 bytes: 8 pointer to the
// text; see url_text.h); text, script and result are strings. Every method
// has a reply: requests carry kExpectsResponse and a request id, replies
// kIsResponse, the method's ordinal and that id.
//
// Observe's reply hands over the host's end of a new connection on which the
// child calls headless.mojom.BrowserObserver (observer_interface.h); the
// child keeps the other end. Shutdown's reply comes before the child ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "headless/libpage_probe/internal/ipc/fd.h"
#include "headless/libpage_probe/internal/ipc/wire.h"

namespace page_probe::ipc::browser {

inline constexpr std::string_view kName = "headless.mojom.Browser";
// The child's end of the Browser connection: "--<switch>=<descriptor>".
inline constexpr std::string_view kChannelSwitch = "mojo-platform-channel-handle";

enum Ordinal : std::uint32_t {
    kObserve = 0,
    kExecuteJavaScript = 1,
    kShutdown = 2,
};

struct Observe {
    std::string url;
    std::string second_url;
    std::string text;
};
struct ObserveReply {
    Fd observer;
};
struct ExecuteJavaScript {
    std::string script;
};
struct ExecuteJavaScriptReply {
    std::string result;
};
struct Shutdown {};
struct ShutdownReply {};

using Request = std::variant<Observe, ExecuteJavaScript, Shutdown>;
using Reply = std::variant<ObserveReply, ExecuteJavaScriptReply, ShutdownReply>;

// Requests. Observe's URLs go through url_for_wire.
Message encode(const Observe& request, std::uint64_t request_id);
Message encode(const ExecuteJavaScript& request, std::uint64_t request_id);
Message encode(const Shutdown& request, std::uint64_t request_id);

// Replies, to the request of `request_id`.
Message encode(ObserveReply reply, std::uint64_t request_id);
Message encode(const ExecuteJavaScriptReply& reply, std::uint64_t request_id);
Message encode(const ShutdownReply& reply, std::uint64_t request_id);

// Validate and decode; the message's descriptors move into the result.
Decoded<Request> decode_request(Message& message);
Decoded<Reply> decode_reply(Message& message);

}  // namespace page_probe::ipc::browser
