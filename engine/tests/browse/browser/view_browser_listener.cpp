// Frames from the browser thread to the host's view.
#include "engine/tests/browse/browser/view_browser_listener.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/api/engine/view_container.h"
#include "engine/tests/browse/browser/frame_scaler.h"

namespace browser {

ViewBrowserListener::ViewBrowserListener(zelto::EventLoopDelegate& loop,
                                         zelto::ViewContainer& container, const FrameScaler& scaler,
                                         utils::event_loop::AsyncContext* parent, LogSink* sink)
    : BrowserListenerBase(loop, parent, sink),
      frames_(&loop),
      container_(&container),
      scaler_(&scaler) {}

void ViewBrowserListener::on_frame(const page_probe::Frame& frame, page_probe::Function<> release) {
    std::vector<std::uint8_t> buffer(scaler_->bufferSize());
    scaler_->convert(frame.data, buffer.data());
    // The browser's frame memory is held only for the conversion.
    release();
    frames_.post(
        [container = container_, buffer = std::move(buffer)] { container->pushFrame(buffer); });
}

}  // namespace browser
