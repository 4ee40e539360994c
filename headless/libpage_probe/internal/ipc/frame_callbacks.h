// viz.mojom.FrameSinkVideoConsumerFrameCallbacks (version 0): one connection
// per lent frame, the host holding one end and the child the other.
//
//   ordinal  method  parameters
//   0        Done    8: header only; no reply
//
// The host sends Done once the listener has released the frame, then closes
// its end. The child takes the buffer back on Done or on the end closing
// unanswered, whichever it sees first.
#pragma once

#include <cstdint>
#include <string_view>

#include "headless/libpage_probe/internal/ipc/wire.h"

namespace page_probe::ipc::frame_callbacks {

inline constexpr std::string_view kName = "viz.mojom.FrameSinkVideoConsumerFrameCallbacks";

enum Ordinal : std::uint32_t { kDone = 0 };

struct Done {};

Message encode(const Done& request);
Decoded<Done> decode_request(Message& message);

}  // namespace page_probe::ipc::frame_callbacks
