/*
 * Passes engine callbacks to the application controller and wraps its two live views in containers
 * for the engine. Each create call returns a new container on the heap, which lives until its
 * release() is called.
 */
#include "app/bridge/delegate.h"

#include "app/bridge/live_view.h"
#include "app/bridge/view_container.h"
#include "app/controller/application_controller.h"

namespace app {

Delegate::Delegate(ApplicationController* controller) : controller_(controller) {}

Delegate::~Delegate() = default;

zelto::ViewContainer* Delegate::createBrowseViewContainer(unsigned width, unsigned height) {
    zelto::ViewContainer::ImageConfig config;
    config.pixelFormat = 0;
    config.width = width == 0 ? 1280 : width;
    config.height = height == 0 ? 720 : height;
    return new ViewContainer(controller_->browseView, config);
}

// With no stream view the config keeps its default size, and the container drops the frames pushed
// to it.
zelto::ViewContainer* Delegate::createStreamViewContainer(unsigned, unsigned) {
    ui::LiveView* view = controller_->streamView;
    zelto::ViewContainer::ImageConfig config;
    config.pixelFormat = 0;
    if (view != nullptr) {
        config.width = static_cast<std::uint32_t>(view->width());
        config.height = static_cast<std::uint32_t>(view->height());
    }
    return new ViewContainer(view, config);
}

void Delegate::onEvent(zelto::EventType code) {
    // Catches everything, including exceptions not derived from std::exception.
    try {
        controller_->receiveFromEngine(static_cast<unsigned>(code));
    } catch (...) {
        // An exception must not reach the engine; the event is lost.
    }
}

}  // namespace app
