// ViewContainer: the surface the engine pushes a browsing or streaming test's
// frames into, an adapter over a live view. The engine owns it from the
// create call until release(), which deletes it (never the view). A view
// destroyed in the meantime is forgotten: its frames are dropped.
#pragma once

#include <QPointer>
#include <cstdint>
#include <vector>

#include "app/bridge/live_view.h"
#include "engine/api/engine/view_container.h"

namespace app {

struct ViewContainer : zelto::ViewContainer {
    ViewContainer(ui::LiveView* view, zelto::ViewContainer::ImageConfig config);

    zelto::ViewContainer::ImageConfig imageConfig() override;
    void pushFrame(const std::vector<std::uint8_t>& frame) override;
    void release() override;

    QPointer<ui::LiveView> view;
    // Packed 24-bit RGB (format 0) at the size the view asked for.
    zelto::ViewContainer::ImageConfig config;
};

}  // namespace app
