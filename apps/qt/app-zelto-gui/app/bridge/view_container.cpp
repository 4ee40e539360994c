/*
 * Forwards engine frames to a live view for as long as that view exists.
 */
#include "app/bridge/view_container.h"

namespace app {

ViewContainer::ViewContainer(ui::LiveView* liveView, zelto::ViewContainer::ImageConfig imageConfig)
    : view(liveView), config(imageConfig) {}

zelto::ViewContainer::ImageConfig ViewContainer::imageConfig() {
    return config;
}

void ViewContainer::pushFrame(const std::vector<std::uint8_t>& frame) {
    if (view.isNull()) {
        return;
    }
    view->setFrame(frame.data(), config);
}

// Needs an object created with new; nothing may touch the container after this call.
void ViewContainer::release() {
    delete this;
}

}  // namespace app
