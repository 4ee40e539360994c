#include "shell/gauges/unit_gauge.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "shell/gauges/conical_pen.h"
#include "shell/region_blit.h"

namespace {

constexpr int kTickPenWidth = 65;
constexpr int kTickSpan = 4;  // a quarter of a degree
// How far a figure's glyphs may reach beyond its advance and height.
constexpr int kFigureBleed = 4;
// A tick's shadow lies within half a degree of it.
constexpr int kShadowReach = 8;
// The ticks are thin strokes on a mostly clear picture: the dial's frames
// repaint areas that hold few of them or none.
constexpr int kTicksTile = 16;
// How far past its sector's bounds a stroke's edge may reach.
constexpr int kStrokeBleed = 2;

// Where the ticks lit at one value and not at the other lie, with their
// shadows: nothing else of the picture changes between the two.
QRect relitBounds(float before, float after, int width, int height) {
    const QRectF dial = shell::unitGaugeDialRect(width, height);
    QRectF bounds;
    for (const int tick : shell::unitGaugeTicks) {
        if (shell::unitGaugeTickReached(before, tick) != shell::unitGaugeTickReached(after, tick)) {
            const int angle = shell::unitGaugeTickAngle(tick);
            bounds |= shell::arcSectorBounds(dial, kTickPenWidth, angle - kShadowReach,
                                             angle + kTickSpan + kShadowReach);
        }
    }
    return bounds.toAlignedRect();
}

}  // namespace

UnitGauge::UnitGauge(QWidget* parent) : QWidget(parent), animation_(this, "val") {
    animation_.setDuration(animationDurationMs);
}

UnitGauge::~UnitGauge() {
    animation_.stop();
}

void UnitGauge::setVal(float value) {
    const QRect relit = relitBounds(val_, value, width(), height());
    val_ = value;
    if (!relit.isEmpty()) {
        update(relit);
    }
}

void UnitGauge::animateTo(double target) {
    animation_.stop();
    animation_.setStartValue(val_);
    animation_.setEndValue(static_cast<float>(target));
    animation_.start();
}

void UnitGauge::stopAnimation() {
    animation_.stop();
}

void UnitGauge::setFigureOpacity(qreal opacity) {
    figureOpacity_ = opacity;
    update();
}

void UnitGauge::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    // The ticks lit are the first few: their number tells the picture.
    const auto lit = static_cast<int>(std::ranges::count_if(
        shell::unitGaugeTicks, [&](int tick) { return shell::unitGaugeTickReached(val_, tick); }));
    const bool fresh = scale != ticksScale_ || ticks_.size() != size() * scale;
    if (fresh || lit != ticksLit_) {
        // A tick that lights or goes out changes its own sector only: the
        // picture is drawn again there, every stroke reaching it in turn.
        QRectF redraw = rect();
        if (fresh) {
            ticks_ = QImage(size() * scale, QImage::Format_ARGB32_Premultiplied);
            ticks_.setDevicePixelRatio(scale);
            ticks_.fill(Qt::transparent);
        } else {
            // Whole device pixels: the clip and the clearing cover the same.
            const QRect relit = relitBounds(ticksVal_, val_, width(), height());
            const QRect device =
                QRectF(QPointF(relit.topLeft()) * scale, QSizeF(relit.size()) * scale)
                    .toAlignedRect() &
                ticks_.rect();
            redraw = QRectF(QPointF(device.topLeft()) / scale, QSizeF(device.size()) / scale);
        }
        ticksLit_ = lit;
        ticksScale_ = scale;
        ticksVal_ = val_;
        QPainter tickPainter(&ticks_);
        tickPainter.setRenderHint(QPainter::Antialiasing);
        if (!fresh) {
            tickPainter.setClipRect(redraw);
            tickPainter.setCompositionMode(QPainter::CompositionMode_Source);
            tickPainter.fillRect(redraw, Qt::transparent);
            tickPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        const QRectF dial = shell::unitGaugeDialRect(width(), height());
        QPen pen;
        pen.setWidth(kTickPenWidth);
        pen.setCapStyle(Qt::FlatCap);
        for (const shell::TickStroke& stroke : shell::unitGaugeStrokes(val_)) {
            const int angle = shell::unitGaugeTickAngle(stroke.position);
            if (!fresh && !shell::arcSectorBounds(dial, kTickPenWidth, angle, angle + kTickSpan)
                               .adjusted(-kStrokeBleed, -kStrokeBleed, kStrokeBleed, kStrokeBleed)
                               .intersects(redraw)) {
                continue;
            }
            pen.setColor(stroke.color);
            tickPainter.setPen(pen);
            tickPainter.drawArc(dial, angle, kTickSpan);
        }
        tickPainter.end();
        ticksArea_ =
            fresh ? shell::visibleArea(ticks_, kTicksTile) : ticksArea_ + redraw.toAlignedRect();
    }
    shell::blitByRects(painter, event->region() & ticksArea_, QPointF(), ticks_);

    QFont font = this->font();
    font.setPixelSize(shell::unitGaugeFigurePixelSize);
    if (size() != figuresSize_ || font != figuresFont_) {
        figuresSize_ = size();
        figuresFont_ = font;
        figures_.clear();
        const QFontMetricsF metrics(font);
        for (const shell::ScaleFigure& figure : shell::unitGaugeFigures(width(), height())) {
            const QString text = QString::fromLatin1(figure.text);
            QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
            box.moveCenter(figure.centre);
            figures_.push_back({text, box});
        }
    }
    // The dial's frames repaint small areas, mostly clear of the figures.
    bool ready = false;
    for (const Figure& figure : figures_) {
        const QRect reach =
            figure.box.adjusted(-kFigureBleed, -kFigureBleed, kFigureBleed, kFigureBleed)
                .toAlignedRect();
        if (!event->region().intersects(reach)) {
            continue;
        }
        if (!ready) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            painter.setOpacity(figureOpacity_);
            painter.setPen(QColor(93, 93, 93));
            ready = true;
        }
        painter.drawText(figure.box, Qt::AlignCenter, figure.text);
    }
}
