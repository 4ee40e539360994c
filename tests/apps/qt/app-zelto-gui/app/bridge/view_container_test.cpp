// The engine's view of the program: events go to the controller, frames of
// the browsing and streaming tests go to the live views, drawn scaled with
// their aspect ratio kept.
#include "app/bridge/view_container.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/bridge/delegate.h"
#include "app/bridge/live_view.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"

namespace {

using zelto_gui_test::WindowFixture;

class DelegateTest : public WindowFixture {
protected:
    app::Delegate& delegate() const { return *window->engineDelegate(); }

    // The container as the engine holds it: released when done.
    struct Released {
        // A container is given back through release(), not deleted, so the smart pointer needs its
        // own deleter.
        void operator()(zelto::ViewContainer* container) const { container->release(); }
    };
    using Container = std::unique_ptr<zelto::ViewContainer, Released>;
};

TEST_F(DelegateTest, BrowseContainersTakeTheRequestedSizeWith1280By720ForZeros) {
    ui::LiveView view;
    // The view is registered before the container is created, since the delegate takes it from the
    // controller.
    controller().setBrowseView(&view);
    struct Case {
        unsigned width, height, reportedWidth, reportedHeight;
    };
    // Width and height fall back separately: 0 x 600 becomes 1280 x 600, and 800 x 0 becomes 800 x
    // 720.
    for (const Case& c : {Case{0, 0, 1280, 720}, Case{0, 600, 1280, 600}, Case{800, 0, 800, 720},
                          Case{320, 240, 320, 240}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Container container(delegate().createBrowseViewContainer(c.width, c.height));
        const zelto::ViewContainer::ImageConfig config = container->imageConfig();
        EXPECT_EQ(config.pixelFormat, 0u);
        EXPECT_EQ(config.width, c.reportedWidth);
        EXPECT_EQ(config.height, c.reportedHeight);
    }
}

TEST_F(DelegateTest, StreamContainersTakeTheStreamViewsCurrentSize) {
    ui::LiveView view;
    view.resize(432, 243);
    controller().setStreamView(&view);
    // The requested 1920 x 1080 is ignored in favour of the 432 x 243 that the view has at this
    // moment, so the view must be resized first.
    const Container container(delegate().createStreamViewContainer(1920, 1080));
    EXPECT_EQ(container->imageConfig().width, 432u);
    EXPECT_EQ(container->imageConfig().height, 243u);
}

TEST_F(DelegateTest, FramesForAViewThatIsGoneAreDropped) {
    auto view = std::make_unique<ui::LiveView>();
    controller().setBrowseView(view.get());
    const Container container(delegate().createBrowseViewContainer(4, 2));
    // A frame has three bytes per pixel and no row padding: 4 * 2 * 3 = 24 bytes.
    const std::vector<std::uint8_t> frame(4 * 2 * 3, 0x80);
    container->pushFrame(frame);
    EXPECT_FALSE(view->frame().isNull());

    // The container outlives the view here. It must notice the destruction itself, and it keeps
    // answering with its own image configuration.
    view.reset();
    container->pushFrame(frame);  // must not touch the destroyed view
    EXPECT_EQ(container->imageConfig().width, 4u);
}

TEST_F(DelegateTest, EventsReachTheControllerAndTheEngineSeesTheInterface) {
    delegate().onEvent(zelto::ZeltoEventTestNoMoreTests);
    EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventTestNoMoreTests);
    // An unknown code still only becomes the last code.
    delegate().onEvent(static_cast<zelto::EventType>(12345));
    EXPECT_EQ(static_cast<int>(controller().lastEventCode), 12345);

    // Starting from a plain QObject pointer forces the lookup through Qt's meta-object system,
    // which gives null for an interface the class doesn't declare. The static cast supplies the
    // address to expect.
    QObject* object = &delegate();
    EXPECT_EQ(qobject_cast<zelto::Delegate*>(object), static_cast<zelto::Delegate*>(&delegate()));
}

// The smaller of the two scale factors wins, and halves are cut off. In 400 x 400 the frame is 400
// * 720 / 1280 = 225 high, with (400 - 225) / 2 = 87 above it; in 1000 x 300 it is 300 * 1280 /
// 720 = 533 wide, with 233 to its left.
TEST(LiveViewGeometry, FramesAreScaledToFitAndCentred) {
    struct Case {
        QSize view, frame;
        QRect drawn;
    };
    const Case cases[] = {
        {{640, 480}, {1280, 720}, {0, 60, 640, 360}},
        {{400, 400}, {1280, 720}, {0, 87, 400, 225}},
        {{1000, 300}, {1280, 720}, {233, 0, 533, 300}},
        {{640, 360}, {1280, 720}, {0, 0, 640, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.width());
        EXPECT_EQ(ui::fittedFrameRect(c.view, c.frame), c.drawn);
    }
}

TEST(LiveView, PaintsTheLastFrameInsideItsRectangleOnly) {
    ui::LiveView view;
    view.resize(64, 48);
    // The empty view is kept for comparison, because the background colour around the frame
    // depends on the widget's style.
    QImage before = view.grab().toImage();

    // A red 16 x 9 frame: drawn 64 x 36 from y 6.
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 16 * 9; ++i) {
        red.insert(red.end(), {0xff, 0x00, 0x00});
    }
    zelto::ViewContainer::ImageConfig config;
    config.width = 16;
    config.height = 9;
    view.setFrame(red.data(), config);
    // Overwriting the caller's buffer before painting would turn the picture black if the view had
    // kept only the pointer.
    red.assign(red.size(), 0);  // the view keeps its own copy

    const QImage painted = view.grab().toImage();
    EXPECT_EQ(painted.pixelColor(32, 24), QColor(Qt::red));
    // The frame covers rows 6 to 41, so row 7 lies just inside it, while rows 2 and 45 belong to
    // the untouched bands.
    EXPECT_EQ(painted.pixelColor(32, 7), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(32, 2), before.pixelColor(32, 2));
    EXPECT_EQ(painted.pixelColor(32, 45), before.pixelColor(32, 45));
}

TEST(LiveView, StaysEmptyBeforeTheFirstFrame) {
    ui::LiveView view;
    view.resize(32, 32);
    const QImage before = view.grab().toImage();
    EXPECT_TRUE(view.frame().isNull());
    // Painting with a null frame must be harmless and leave the background as it was.
    EXPECT_EQ(view.grab().toImage(), before);
}

}  // namespace
