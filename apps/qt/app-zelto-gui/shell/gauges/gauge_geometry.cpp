/*
 * Works out where the gauges' strokes, figures and fill edges go; it keeps no state between calls.
 * Dial positions are percentages spread over 300 degrees, or 4800 sixteenths, a scale that ticks,
 * shadows and the gradient arc share. Strokes carry positions, which the painting code turns into
 * angles with unitGaugeTickAngle.
 */
#include "shell/gauges/gauge_geometry.h"

#include <cmath>

namespace shell {

namespace {

// The shadow stroke sits a seventh of a percent beside its tick, on the side
// that faces the top of the dial.
constexpr float kShadowShift = 0.14285715f;

// Position 50 is the top, so both branches shift towards it: 20 becomes about 20.14, and 55 about
// 54.86.
double shadowPosition(int position) {
    const float p = static_cast<float>(position);
    return position >= 50 ? p - kShadowShift : p + kShadowShift;
}

}  // namespace

QRectF gradientGaugeArcRect(int width, int height) {
    const double p = gradientGaugePenWidth;
    return QRectF(p * 0.5, p * 0.5, width - p, height - p);
}

int gradientGaugeSpan(float drawn) {
    return static_cast<int>(drawn * -4800.0f);
}

QRectF unitGaugeDialRect(int width, int height) {
    return QRectF(83.5, 82.5, width - 165, height - 165);
}

std::vector<ScaleFigure> unitGaugeFigures(int width, int height) {
    const QPointF centre = unitGaugeDialRect(width, height).center();
    std::vector<ScaleFigure> figures{{"0", 0, {}},    {"5", 20, {}},  {"20", 50, {}},
                                     {"100", 90, {}}, {"1G", 95, {}}, {"10G", 100, {}}};
    for (ScaleFigure& figure : figures) {
        // The dial runs clockwise from 240 degrees over 300; y grows downwards.
        const double radians = (240.0 - 3.0 * figure.position) * M_PI / 180.0;
        // Position 20 gives 180 degrees, 192 left of the centre; 50 gives 90 degrees, straight
        // above it.
        figure.centre = centre + QPointF(unitGaugeFigureRadius * std::cos(radians),
                                         -unitGaugeFigureRadius * std::sin(radians));
    }
    return figures;
}

int unitGaugeTickAngle(double position) {
    // The cast drops the fraction: a shadow at 54.86 starts at -4553, its tick 55 at -4560.
    return -static_cast<int>(position * 4800 / 100) - 1920;
}

bool unitGaugeTickReached(float val, int position) {
    // Tick 0 is lit even at 0; a negative value lights none.
    return static_cast<double>(val) * 100 >= position;
}

std::vector<TickStroke> unitGaugeStrokes(float val) {
    const QColor reached(220, 222, 228, 127);
    const QColor reachedShadow(93, 93, 93, 127);
    const QColor unreached(89, 86, 86, 127);
    const QColor unreachedShadow(0, 0, 0, 75);

    std::vector<TickStroke> strokes;
    for (int tick : unitGaugeTicks) {
        if (unitGaugeTickReached(val, tick))
            strokes.push_back({reached, static_cast<double>(tick)});
    }
    for (int tick : unitGaugeTicks) {
        if (unitGaugeTickReached(val, tick))
            strokes.push_back({reachedShadow, shadowPosition(tick)});
    }
    for (int tick : unitGaugeTicks) {
        if (!unitGaugeTickReached(val, tick))
            strokes.push_back({unreached, static_cast<double>(tick)});
    }
    for (int tick : unitGaugeTicks) {
        if (!unitGaugeTickReached(val, tick))
            strokes.push_back({unreachedShadow, shadowPosition(tick)});
    }
    return strokes;
}

QRectF curveCircleRect(int width, int height, CurveGeometry geometry) {
    const int d = geometry.diameter;
    // The pen's outer edge ends 3 short of the right side. With the defaults and a width of 300, x
    // is -163, so most of the circle lies outside the widget.
    return QRectF(width - geometry.penWidth / 2 - d - 3, (height - d) / 2, d, d);
}

double curveFillEdge(int height, float drawn, CurveGeometry geometry) {
    const int s = geometry.halfOpening;
    const float along = static_cast<float>(s * 2.0 * static_cast<double>(drawn));
    const float angle = static_cast<float>((along - static_cast<float>(s)) / 57.3);
    // 57.3 is degrees per radian. With the defaults the edge runs from about 138 below the middle
    // at 0 to about 120 above it at 1.
    return height / 2 - std::sin(angle - 0.05) * (geometry.diameter / 2);
}

int curveStartAngle(CurveGeometry geometry) {
    // The default gives -560; with curveSpan's 1120 the arc ends at 560, symmetric about three
    // o'clock.
    return -geometry.halfOpening * 16;
}

int curveSpan(CurveGeometry geometry) {
    return static_cast<int>(geometry.halfOpening * 16.0 * 2);
}

}  // namespace shell
