// browser::ViewBrowserListener: a listener that shows the page in a host view.
// Every frame the browser renders is converted (FrameScaler) into a fresh
// buffer on the browser thread, handed back to the browser at once, and
// pushed to the view on the run's loop thread through the listener's task
// pool: frames are neither dropped nor merged, and arrive in order.
//
// Teardown order of a view run: the session (its stop joins the browser
// thread), this listener (its pool withdraws frames not yet delivered), the
// scaler, and last the view's release(), so that no frame reaches a released
// view.
#pragma once

#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/tests/browse/browser/browser_listener_base.h"

namespace zelto {
class ViewContainer;
}

namespace browser {

class FrameScaler;

class ViewBrowserListener : public BrowserListenerBase {
public:
    // `container` and `scaler` (built from the container's image
    // configuration) outlive the listener; neither is owned.
    ViewBrowserListener(zelto::EventLoopDelegate& loop, zelto::ViewContainer& container,
                        const FrameScaler& scaler, utils::event_loop::AsyncContext* parent,
                        LogSink* sink);

    void on_frame(const page_probe::Frame& frame, page_probe::Function<> release) override;

    zelto::ViewContainer& container() const { return *container_; }

private:
    utils::event_loop::QueuedTaskPool frames_;
    zelto::ViewContainer* container_;
    const FrameScaler* scaler_;
};

}  // namespace browser
