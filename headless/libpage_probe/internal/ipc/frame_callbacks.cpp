// viz.mojom.FrameSinkVideoConsumerFrameCallbacks messages.
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"

namespace page_probe::ipc::frame_callbacks {

// Builds and checks the parameterless Done message through the shared wire helpers, using request
// id 0 and no flags because no reply follows.
Message encode(const Done&) {
    return encode_no_params(kDone, 0, 0);
}

Decoded<Done> decode_request(Message& message) {
    return decode_no_params<Done>(message, Kind::kRequest, kDone, "Done");
}

}  // namespace page_probe::ipc::frame_callbacks
