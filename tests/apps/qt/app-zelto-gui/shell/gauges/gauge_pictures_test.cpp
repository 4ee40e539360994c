// The dial, its tick scale and the growing ring paint from images they keep:
// the pictures must stay those painting afresh gives, at any value, size and
// device scale, on the page or on nothing. The scale repaints only when
// another tick lights; the waiting ring, which bypasses its scene, at each new
// fraction.
#include <gtest/gtest.h>

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "shell/gauges/conical_pen.h"
#include "shell/gauges/gauge_geometry.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_arcs.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/style/palette.h"

namespace {

struct Difference {
    int largest = 0;  // per channel
    int pixels = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    Difference difference;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int channel =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            difference.largest = std::max(difference.largest, channel);
            difference.pixels += channel > 0 ? 1 : 0;
        }
    }
    return difference;
}

// A picture of `size` at device `scale` on `background`, painted by `paint`.
QImage picture(QSize size, qreal scale, const QColor& background,
               const std::function<void(QPainter&)>& paint) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The dial's outline filled with its colour wheel itself.
void paintDialDirectly(QPainter& painter, QSize size, float drawn) {
    QConicalGradient wheel(size.width() * 0.5, size.height() * 0.5, 0);
    wheel.setStops({{0, QColor(233, 84, 25)},
                    {0.3, QColor(247, 177, 52)},
                    {0.4, QColor(82, 171, 53)},
                    {0.55, QColor(76, 188, 193)},
                    {0.7, QColor(17, 97, 158)},
                    {0.75, QColor(17, 97, 158)},
                    {0.8, QColor(227, 12, 43)},
                    {1, QColor(233, 84, 25)}});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        shell::arcOutline(shell::gradientGaugeArcRect(size.width(), size.height()),
                          shell::gradientGaugeStartAngle, shell::gradientGaugeSpan(drawn),
                          shell::gradientGaugePenWidth),
        wheel);
}

// On nothing the pixels are those painted afresh; on the page the blit
// rounds some edge pixels' blend a step or two apart (`pageTolerance`).
const QColor backgrounds[] = {Qt::transparent, shell::colorLight};

std::string describe(QSize size, qreal scale, const QColor& background, float value) {
    return (testing::Message() << size.width() << "x" << size.height() << " at " << scale << " on "
                               << background.name(QColor::HexArgb).toStdString() << ", value "
                               << value)
        .GetString();
}

void expectAlike(const QImage& painted, const QImage& direct, const QColor& background,
                 int pageTolerance) {
    const int tolerance = background.alpha() == 0 ? 0 : pageTolerance;
    const Difference difference = compare(painted, direct);
    EXPECT_LE(difference.largest, tolerance) << difference.pixels << " pixels differ";
}

TEST(GaugePictures, AnArcsOutlineCoversWhatItsPenStrokes) {
    // Against the pen's own stroke, whose curves lie up to a third of a pixel
    // off the circle: the same pixels but for edges that far apart; and
    // against the ring's true area, within a thousandth.
    struct Case {
        QRectF rect;
        int start;
        int span;
        qreal penWidth;
    };
    const Case cases[] = {
        {shell::gradientGaugeArcRect(342, 342), shell::gradientGaugeStartAngle, -4800, 66},
        {shell::gradientGaugeArcRect(342, 342), shell::gradientGaugeStartAngle, -7, 66},
        {QRectF(10, 10, 168, 168), 90 * 16, -200 * 16, 20},
        {QRectF(10, 10, 168, 168), 90 * 16, 360 * 16, 20},
        {QRectF(10, 10, 168, 168), 33, 1237, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", span " << c.span);
        const QSize size(c.rect.right() + c.penWidth, c.rect.bottom() + c.penWidth);
        const QImage stroked = picture(size, 1, Qt::transparent, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPen pen(Qt::black, c.penWidth);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawArc(c.rect, c.start, c.span);
        });
        const QImage filled = picture(size, 1, Qt::transparent, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(shell::arcOutline(c.rect, c.start, c.span, c.penWidth), Qt::black);
        });
        EXPECT_LE(compare(stroked, filled).largest, 90);
        double area = 0;
        for (int y = 0; y < filled.height(); ++y) {
            for (int x = 0; x < filled.width(); ++x) {
                area += qAlpha(filled.pixel(x, y)) / 255.0;
            }
        }
        const double radius = c.rect.width() / 2;
        const double ring =
            M_PI * (std::pow(radius + c.penWidth / 2, 2) - std::pow(radius - c.penWidth / 2, 2));
        EXPECT_NEAR(area, ring * std::abs(c.span) / (360.0 * 16), ring * 1e-3 + 1);
    }
}

TEST(GaugePictures, TheDialShowsItsColourWheelAtEveryValueSizeAndScale) {
    GradientGauge gauge;
    // Each size and scale after another: the picture follows them. On the
    // page the blit rounds some edge pixels one step apart.
    struct Case {
        QSize size;
        qreal scale;
    };
    const Case cases[] = {{{342, 342}, 1}, {{300, 260}, 1}, {{300, 260}, 2}, {{342, 342}, 1.5}};
    for (const Case& c : cases) {
        gauge.resize(c.size);
        for (const QColor& background : backgrounds) {
            for (const float drawn :
                 {0.04f, 0.3f, 0.31f, 0.5f, 0.77f, 0.8f, 1.0f, 0.62f, 0.6f, 0.1f, 0.0f}) {
                SCOPED_TRACE(describe(c.size, c.scale, background, drawn));
                gauge.setVal(drawn);
                const QImage painted = picture(c.size, c.scale, background, [&](QPainter& painter) {
                    gauge.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
                });
                const QImage direct = picture(c.size, c.scale, background, [&](QPainter& painter) {
                    paintDialDirectly(painter, c.size, drawn);
                });
                expectAlike(painted, direct, background, 1);
            }
        }
    }
}

// The tick scale painted afresh: the lit and unlit ticks with their shadows,
// then the figures.
void paintScaleDirectly(QPainter& painter, QSize size, float value, const QFont& widgetFont,
                        qreal figureOpacity) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidth(65);
    pen.setCapStyle(Qt::FlatCap);
    for (const shell::TickStroke& stroke : shell::unitGaugeStrokes(value)) {
        pen.setColor(stroke.color);
        painter.setPen(pen);
        painter.drawArc(shell::unitGaugeDialRect(size.width(), size.height()),
                        shell::unitGaugeTickAngle(stroke.position), 4);
    }
    QFont font = widgetFont;
    font.setPixelSize(shell::unitGaugeFigurePixelSize);
    painter.setFont(font);
    painter.setOpacity(figureOpacity);
    painter.setPen(QColor(93, 93, 93));
    const QFontMetricsF metrics(font);
    for (const shell::ScaleFigure& figure : shell::unitGaugeFigures(size.width(), size.height())) {
        const QString text = QString::fromLatin1(figure.text);
        QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
        box.moveCenter(figure.centre);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

TEST(GaugePictures, TheTickScaleFollowsTheValueBothWaysAndTheFiguresOpacity) {
    // On the page a tick's shadow over its tick may land two steps apart.
    UnitGauge gauge;
    struct Case {
        QSize size;
        qreal scale;
        float value;  // after the previous case's
        qreal opacity;
    };
    const Case cases[] = {
        {{440, 440}, 1, 0, 1},     {{440, 440}, 1, 0.3f, 1},   {{440, 440}, 1, 0.52f, 1},
        {{440, 440}, 1, 0.95f, 1}, {{440, 440}, 1, 0.1f, 0.2}, {{440, 440}, 2, 0.1f, 0.2},
        {{400, 380}, 2, 0.65f, 1}, {{400, 380}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        gauge.resize(c.size);
        gauge.setVal(c.value);
        gauge.setFigureOpacity(c.opacity);
        for (const QColor& background : backgrounds) {
            SCOPED_TRACE(describe(c.size, c.scale, background, c.value));
            const QImage painted = picture(c.size, c.scale, background, [&](QPainter& painter) {
                gauge.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            });
            const QImage direct = picture(c.size, c.scale, background, [&](QPainter& painter) {
                paintScaleDirectly(painter, c.size, c.value, gauge.font(), c.opacity);
            });
            expectAlike(painted, direct, background, 2);
        }
    }
}

TEST(GaugePictures, TheGrowingRingIsTheLimePensArcBothWays) {
    // Kept as a picture and redrawn where it grew: the pixels of the arc
    // stroked afresh, after growth and shrinking.
    WaitingGauge gauge;
    gauge.resize(188, 188);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    QWidget* viewport = gauge.viewport();
    for (const double percent : {0.5, 3.0, 26.0, 26.4, 60.0, 99.0, 100.0, 40.0, 12.0, 0.0}) {
        gauge.setPercent(percent);
        const GrowthingSolidArcItem& ring = *gauge.growingArc();
        const QTransform toViewport = ring.sceneTransform() * gauge.viewportTransform();
        for (const QColor& background : backgrounds) {
            SCOPED_TRACE(describe(viewport->size(), 1, background, static_cast<float>(percent)));
            const QImage painted = picture(viewport->size(), 1, background, [&](QPainter& painter) {
                viewport->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            });
            const QImage direct = picture(viewport->size(), 1, background, [&](QPainter& painter) {
                painter.setTransform(toViewport);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(shell::arcOutline(ring.arcRect(), ring.arcStart(), ring.arcSpan(),
                                                   ring.penWidth()),
                                 shell::colorLime);
            });
            expectAlike(painted, direct, background, 0);
        }
    }
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST(GaugePictures, TheTickScaleRepaintsOnlyWhenAnotherTickLights) {
    UnitGauge gauge;
    gauge.resize(440, 440);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    PaintCounter counter;
    gauge.installEventFilter(&counter);
    struct Case {
        float value;
        bool repaints;
    };
    // Ticks at 0, 20, 40, 50, 55 ... 100 percent.
    const Case cases[] = {{0.3f, true},  {0.31f, false}, {0.39f, false}, {0.4f, true},
                          {0.12f, true}, {0.19f, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = counter.paints;
        gauge.setVal(c.value);
        if (c.repaints) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; }, 2000));
        } else {
            QTest::qWait(50);
            EXPECT_EQ(counter.paints, before);
        }
    }
}

TEST(GaugePictures, TheWaitingRingRepaintsAtEachNewFraction) {
    // The ring over the dial, as on the speed page.
    QWidget page;
    page.resize(300, 300);
    QWidget dial(&page);
    dial.setGeometry(0, 0, 300, 300);
    WaitingGauge gauge(&page);
    gauge.setGeometry(50, 50, 188, 188);
    gauge.setPercent(10);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    PaintCounter ring;
    gauge.viewport()->installEventFilter(&ring);
    for (const double percent : {30.0, 55.0, 80.0}) {
        SCOPED_TRACE(percent);
        const int before = ring.paints;
        gauge.setPercent(percent);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ring.paints > before; }, 2000));
    }
}

}  // namespace
