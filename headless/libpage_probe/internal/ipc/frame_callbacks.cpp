// viz.mojom.FrameSinkVideoConsumerFrameCallbacks messages.
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"

#include <fmt/format.h>

namespace page_probe::ipc::frame_callbacks {

Message encode(const Done&) {
    Encoder encoder;
    encoder.add_struct(8);
    return encoder.finish(kDone, 0, 0);
}

Decoded<Done> decode_request(Message& message) {
    if (auto kind = check_kind(message, Kind::kRequest); !kind) {
        return std::unexpected(kind.error());
    }
    if (message.ordinal != kDone) {
        return invalid(fmt::format("unknown ordinal {}", message.ordinal));
    }
    Decoder decoder(message);
    if (auto root = decoder.root(8); !root) {
        return in_method<Done>(std::unexpected(root.error()), "Done");
    }
    return Done{};
}

}  // namespace page_probe::ipc::frame_callbacks
