// The loader: its scale inside the view, and what start and stop leave
// running, shown and tinted.
#include "shell/loader.h"

#include <gtest/gtest.h>

#include <QGraphicsColorizeEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>

#include "shell/style/palette.h"

namespace {

QColor tintOf(const Loader& loader) {
    const auto* tint = qobject_cast<QGraphicsColorizeEffect*>(loader.item()->graphicsEffect());
    return tint ? tint->color() : QColor();
}

TEST(Loader, ThePictureFitsTheViewAtEveryAngle) {
    struct Case {
        QSizeF view;
        QSizeF picture;
        double scale;
    };
    const Case cases[] = {
        {{100, 60}, {50, 50}, 0.8485},  // min(70.71 / 50, 42.43 / 50)
        {{80, 80}, {100, 100}, 0.5657},
        {{60, 100}, {50, 25}, 0.8485},
        {{80, 80}, {0, 0}, 1},  // nothing to scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width() << "x" << c.view.height());
        EXPECT_NEAR(shell::loaderScale(c.view, c.picture), c.scale, 1e-4);
    }
}

TEST(Loader, StartSpinsTheTintedPictureEndlessly) {
    QWidget zone;
    zone.setObjectName("ZONE_prevPage");
    Loader loader(&zone);
    loader.resize(80, 80);
    EXPECT_EQ(loader.scene()->objectName(), "Loader_ZONE_prevPage");
    EXPECT_FALSE(loader.isStarted());

    loader.start(shell::colorDark);
    EXPECT_TRUE(loader.isStarted());
    EXPECT_FALSE(loader.isHidden());
    EXPECT_TRUE(loader.item()->isVisible());
    EXPECT_EQ(loader.item()->scene(), loader.scene());
    const QRectF bounds = loader.item()->boundingRect();
    ASSERT_FALSE(bounds.isEmpty()) << "the picture resource";
    EXPECT_NEAR(loader.item()->scale(), shell::loaderScale({80, 80}, bounds.size()), 1e-9);
    EXPECT_EQ(loader.item()->transformOriginPoint(), bounds.center() - bounds.topLeft());
    EXPECT_EQ(tintOf(loader), shell::colorDark);

    const QPropertyAnimation& rotation = loader.rotationAnimation();
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(rotation.targetObject(), loader.item());
    EXPECT_EQ(rotation.propertyName(), "rotation");
    EXPECT_EQ(rotation.duration(), 1500);
    EXPECT_DOUBLE_EQ(rotation.startValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(rotation.endValue().toDouble(), 360);
    EXPECT_EQ(rotation.loopCount(), -1);

    const auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(loader.graphicsEffect());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->blurRadius(), 3);
    EXPECT_EQ(glow->color(), QColor(255, 255, 255, 255));
    EXPECT_EQ(glow->offset(), QPointF(0, 0));
}

TEST(Loader, StopChoosesWhatHidesAndTheNextStartSetsUpAgain) {
    QWidget zone;
    Loader loader(&zone);
    loader.resize(80, 80);
    loader.start(shell::colorDark);
    // While started, a new colour is not taken.
    loader.start(shell::colorRed);
    EXPECT_EQ(tintOf(loader), shell::colorDark);

    loader.stop(false);
    EXPECT_FALSE(loader.isStarted());
    EXPECT_EQ(loader.rotationAnimation().state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(loader.isHidden()) << "the view and its glow stay";
    EXPECT_NE(loader.graphicsEffect(), nullptr);
    EXPECT_FALSE(loader.item()->isVisible());

    loader.start(shell::colorRed);
    EXPECT_TRUE(loader.item()->isVisible());
    EXPECT_EQ(tintOf(loader), shell::colorRed);
    EXPECT_EQ(loader.rotationAnimation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(loader.scene()->items().size(), 1) << "added once";

    loader.stop();
    EXPECT_TRUE(loader.isHidden());
    EXPECT_EQ(loader.rotationAnimation().state(), QAbstractAnimation::Stopped);
}

}  // namespace
