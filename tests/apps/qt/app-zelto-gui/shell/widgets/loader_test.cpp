// The loader: its scale inside the view, what start and stop leave running,
// shown and tinted, what the window shows of them, and its stored frames
// against the picture drawn live through graphics effects.
#include "shell/loader.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsColorizeEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTest>
#include <cmath>

#include "shell/style/palette.h"

namespace {

QColor tintOf(const Loader& loader) {
    return loader.color();
}

// The loader's turn, the one animation among its children.
const QPropertyAnimation& turnOf(const Loader& loader) {
    const QList<QPropertyAnimation*> animations = loader.findChildren<QPropertyAnimation*>();
    EXPECT_EQ(animations.size(), 1);
    return *animations.front();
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

    const QPropertyAnimation& rotation = turnOf(loader);
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(rotation.targetObject(), loader.item());
    EXPECT_EQ(rotation.propertyName(), "rotation");
    EXPECT_EQ(rotation.duration(), 1500);
    EXPECT_DOUBLE_EQ(rotation.startValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(rotation.endValue().toDouble(), 360);
    EXPECT_EQ(rotation.loopCount(), -1);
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
    EXPECT_EQ(turnOf(loader).state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(loader.isHidden()) << "the view and its glow stay";
    EXPECT_FALSE(loader.item()->isVisible());

    loader.start(shell::colorRed);
    EXPECT_TRUE(loader.item()->isVisible());
    EXPECT_EQ(tintOf(loader), shell::colorRed);
    EXPECT_EQ(turnOf(loader).state(), QAbstractAnimation::Running);
    EXPECT_EQ(loader.scene()->items().size(), 1) << "added once";

    loader.stop();
    EXPECT_TRUE(loader.isHidden());
    EXPECT_EQ(turnOf(loader).state(), QAbstractAnimation::Stopped);
}

TEST(Loader, HiddenWithItsZoneThePictureHoldsItsTurnAndGoesOnOnceShown) {
    QWidget zone;
    zone.resize(100, 100);
    Loader loader(&zone);
    loader.resize(80, 80);
    zone.show();
    loader.start(shell::colorDark);
    const QPropertyAnimation& rotation = turnOf(loader);
    ASSERT_EQ(rotation.state(), QAbstractAnimation::Running);

    zone.hide();
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Paused);
    EXPECT_TRUE(loader.isStarted());
    zone.show();
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Running);

    // Stopped, it stays so across a hide and a show; a start runs again.
    loader.stop(false);
    zone.hide();
    zone.show();
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Stopped);
    loader.start(shell::colorDark);
    EXPECT_EQ(rotation.state(), QAbstractAnimation::Running);
}

// What the window shows, read from the offscreen platform's backing store: the
// view repaints what the turn, a start and a stop change.
TEST(Loader, TheWindowShowsTheTurnTheStopAndTheNextStart) {
    QWidget zone;
    zone.resize(60, 120);
    Loader loader(&zone);
    loader.setGeometry(0, 55, 50, 50);
    loader.start(shell::colorDark);
    zone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
    const auto* screen = dynamic_cast<const QImage*>(zone.backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return screen->copy(QRect(loader.pos() * ratio, loader.size() * ratio))
            .convertToFormat(QImage::Format_RGB32);
    };
    // The zone's background, above the view.
    const QRgb background = screen->pixel(5, 5);
    const auto blank = [&](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != background) {
                    return false;
                }
            }
        }
        return true;
    };
    const QImage first = shown();
    EXPECT_FALSE(blank(first));
    QTest::qWait(Loader::turnDurationMs / 4);
    EXPECT_NE(shown(), first) << "turned";
    loader.stop(false);
    EXPECT_TRUE(blank(shown())) << "the picture goes at once";
    loader.start(shell::colorRed);
    EXPECT_FALSE(blank(shown())) << "and comes back at once";
}

// The picture drawn live: the tint on the turning picture and the white glow
// on the whole view, both graphics effects redrawn at every paint.
class LiveLoader : public QGraphicsView {
public:
    LiveLoader(QWidget* parent, const QColor& color, double degrees)
        : QGraphicsView(parent), item_(QStringLiteral(":/src/loader.svg")) {
        setScene(&scene_);
        setRenderHint(QPainter::Antialiasing);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(
            QStringLiteral("QGraphicsView { border-style: none; background: transparent;}"));
        auto* glow = new QGraphicsDropShadowEffect;
        glow->setBlurRadius(3);
        glow->setColor(Qt::white);
        glow->setOffset(0, 0);
        setGraphicsEffect(glow);
        auto* tint = new QGraphicsColorizeEffect;
        tint->setColor(color);
        item_.setGraphicsEffect(tint);
        setRotation(degrees);
    }
    ~LiveLoader() override { scene_.removeItem(&item_); }

    void place(const QRect& geometry) {
        setGeometry(geometry);
        const QRectF bounds = item_.boundingRect();
        item_.setScale(shell::loaderScale(size(), bounds.size()));
        scene_.addItem(&item_);
        item_.setTransformOriginPoint(bounds.width() / 2, bounds.height() / 2);
    }
    void setRotation(double degrees) { item_.setRotation(degrees); }

private:
    QGraphicsScene scene_;
    QGraphicsSvgItem item_;
};

// On black, where the white glow shows.
QImage rendered(QWidget& zone) {
    QPalette black = zone.palette();
    black.setColor(QPalette::Window, Qt::black);
    zone.setPalette(black);
    zone.setAutoFillBackground(true);
    QImage image(zone.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    zone.render(&painter);
    return image;
}

struct Difference {
    int largest = 0;  // per channel, 0..255
    int pixels = 0;   // that differ at all
    int drawn = 0;    // where the live loader covers the zone's background
};

Difference compare(const QImage& live, const QImage& stored) {
    Difference d;
    const QRgb background = live.pixel(0, 0);
    for (int y = 0; y < live.height(); ++y) {
        for (int x = 0; x < live.width(); ++x) {
            const QRgb a = live.pixel(x, y);
            const QRgb b = stored.pixel(x, y);
            d.drawn += a != background;
            const int channel =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            d.largest = std::max(d.largest, channel);
            d.pixels += channel != 0;
        }
    }
    return d;
}

// The stored frames show what the effects drew: the same tint and glow at
// each size the program uses, at the stored angles and between them.
TEST(Loader, StoredFramesMatchThePictureDrawnLive) {
    struct Case {
        QRect geometry;
        QColor color;
        double degrees;
        int largest;  // per channel
    };
    const Case cases[] = {
        {{0, 55, 50, 50}, shell::colorDark, 0, 1},  // the speed page's results zone
        {{0, 55, 50, 50}, shell::colorDark, 136, 1},
        {{0, 55, 50, 50}, shell::colorDark, 356, 1},
        {{10, 10, 80, 80}, shell::colorRed, 44, 1},
        {{10, 10, 90, 90}, shell::colorDark, 268, 1},    // the history page's
        {{0, 5, 300, 80}, shell::colorDark, 200, 1},     // wide, as over the whole window
        {{0, 55, 50, 50}, shell::colorDark, 137, 30},    // between two stored angles
        {{0, 55, 50, 50}, shell::colorDark, 359.2, 30},  // nearest to the turn's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.geometry.width() << "x" << c.geometry.height() << " at " << c.degrees);
        QWidget liveZone;
        liveZone.resize(c.geometry.right() + 10, c.geometry.bottom() + 10);
        ASSERT_GT(c.geometry.left() + c.geometry.top(), 0) << "the corner shows the background";
        auto* live = new LiveLoader(&liveZone, c.color, c.degrees);
        live->place(c.geometry);

        QWidget storedZone;
        storedZone.resize(liveZone.size());
        auto* stored = new Loader(&storedZone);
        stored->setGeometry(c.geometry);
        stored->start(c.color);
        stored->item()->setRotation(c.degrees);

        const QImage want = rendered(liveZone);
        const QImage got = rendered(storedZone);
        const Difference d = compare(want, got);
        EXPECT_GT(d.drawn, 100) << "the live picture shows";
        EXPECT_LE(d.largest, c.largest) << d.pixels << " of " << d.drawn << " pixels differ";
        if (c.largest <= 1) {
            EXPECT_LE(d.pixels, d.drawn / 20) << "largest " << d.largest;
        }
        std::printf("%dx%d at %.1f: largest %d, %d of %d drawn pixels differ\n", c.geometry.width(),
                    c.geometry.height(), c.degrees, d.largest, d.pixels, d.drawn);
    }
}

// A frame is drawn once for all the starts that spin the same picture; a
// start in another colour draws it again, in that colour, and each frame is
// the same whatever was drawn before it.
TEST(Loader, StoredFramesOutlastAStopButNotAnotherColour) {
    QWidget zone;
    zone.resize(60, 120);
    Loader loader(&zone);
    loader.setGeometry(0, 55, 50, 50);
    zone.show();
    loader.start(shell::colorDark);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
    ASSERT_FALSE(loader.frame(92).isNull());
    const qint64 first = loader.frame(92).cacheKey();
    loader.stop();
    loader.start(shell::colorDark);
    EXPECT_EQ(loader.frame(92).cacheKey(), first);

    loader.stop(false);
    loader.start(shell::colorRed);
    const QPixmap red = loader.frame(92);
    EXPECT_NE(red.cacheKey(), first);
    Loader fresh(&zone);
    fresh.setGeometry(0, 55, 50, 50);
    fresh.start(shell::colorRed);
    EXPECT_EQ(red.toImage(), fresh.frame(92).toImage());

    // Each frame drawn after others is the one a loader draws first.
    for (const int degrees : {0, 4, 180, 356, 92}) {
        Loader first(&zone);
        first.setGeometry(0, 55, 50, 50);
        first.start(shell::colorRed);
        EXPECT_EQ(loader.frame(degrees).toImage(), first.frame(degrees).toImage()) << degrees;
    }
}

// Over a panel of one colour, a loader given that colour as its backdrop shows
// the same pixels as a see-through one, turning and stopped, and is opaque.
TEST(Loader, ABackdropShowsWhatTheSeeThroughViewShowedOverItsColour) {
    const QColor panel = Qt::white;
    const auto zoneWith = [&](QWidget& zone, Loader*& loader, bool backdrop) {
        zone.resize(60, 120);
        QPalette palette = zone.palette();
        palette.setColor(QPalette::Window, panel);
        zone.setPalette(palette);
        zone.setAutoFillBackground(true);
        loader = new Loader(&zone);
        loader->setGeometry(0, 55, 50, 50);
        if (backdrop) {
            loader->setBackdrop(panel);
        }
        loader->start(shell::colorDark);
    };
    const auto shown = [](QWidget& zone) {
        QImage image(zone.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        zone.render(&painter);
        return image;
    };
    QWidget plainZone;
    QWidget backdropZone;
    Loader* plain = nullptr;
    Loader* opaque = nullptr;
    zoneWith(plainZone, plain, false);
    zoneWith(backdropZone, opaque, true);
    // Polished again (a style sheet set around it), its own style sheet's
    // transparent background must not make it see-through.
    backdropZone.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    EXPECT_TRUE(opaque->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(opaque->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    for (const double degrees : {0.0, 92.0, 137.0, 356.0}) {
        plain->item()->setRotation(degrees);
        opaque->item()->setRotation(degrees);
        EXPECT_EQ(shown(backdropZone), shown(plainZone)) << degrees;
    }
    plain->stop(false);
    opaque->stop(false);
    EXPECT_EQ(shown(backdropZone), shown(plainZone)) << "stopped, the view shown";
}

}  // namespace
