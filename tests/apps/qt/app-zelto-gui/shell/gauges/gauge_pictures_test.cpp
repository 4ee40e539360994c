// The dial takes its colour wheel from an image painted once: the picture
// must stay the one the wheel as a pen gives, at any value, size and device
// scale, on the page or on nothing.
#include <gtest/gtest.h>

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "shell/gauges/gauge_geometry.h"
#include "shell/gauges/gradient_gauge.h"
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

// The dial stroked with its colour wheel itself.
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
    QPen pen(QBrush(wheel), shell::gradientGaugePenWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawArc(shell::gradientGaugeArcRect(size.width(), size.height()),
                    shell::gradientGaugeStartAngle, shell::gradientGaugeSpan(drawn));
}

TEST(GaugePictures, TheDialShowsItsColourWheelAtEveryValueSizeAndScale) {
    GradientGauge gauge;
    // Each size and scale after another: the picture follows them.
    struct Case {
        QSize size;
        qreal scale;
    };
    const Case cases[] = {{{342, 342}, 1}, {{300, 260}, 1}, {{300, 260}, 2}, {{342, 342}, 1.5}};
    // On nothing the pixels are the pen's own; on the page the blit may round
    // an edge pixel's blend one step apart.
    struct Background {
        QColor colour;
        int tolerance;
    };
    const Background backgrounds[] = {{Qt::transparent, 0}, {shell::colorLight, 1}};
    for (const Case& c : cases) {
        gauge.resize(c.size);
        for (const Background& background : backgrounds) {
            for (const float drawn : {0.04f, 0.3f, 0.5f, 0.77f, 1.0f}) {
                SCOPED_TRACE(testing::Message()
                             << c.size.width() << "x" << c.size.height() << " at " << c.scale
                             << " on " << background.colour.name(QColor::HexArgb).toStdString()
                             << ", value " << drawn);
                gauge.setVal(drawn);
                const QImage painted =
                    picture(c.size, c.scale, background.colour, [&](QPainter& painter) {
                        gauge.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
                    });
                const QImage direct =
                    picture(c.size, c.scale, background.colour,
                            [&](QPainter& painter) { paintDialDirectly(painter, c.size, drawn); });
                const Difference difference = compare(painted, direct);
                EXPECT_LE(difference.largest, background.tolerance)
                    << difference.pixels << " pixels differ";
            }
        }
    }
}

}  // namespace
