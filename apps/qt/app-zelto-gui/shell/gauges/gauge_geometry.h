// The arithmetic of the painted gauges, apart from their widgets. Angles are
// in sixteenths of a degree, counter-clockwise positive, from three o'clock.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <array>
#include <vector>

namespace shell {

// The speed dial: a 300-degree arc from about seven o'clock clockwise, its
// gap at the bottom.
inline constexpr int gradientGaugePenWidth = 66;
inline constexpr int gradientGaugeStartAngle = -1920;

// The arc's rectangle in a widget of `width` by `height`: inset by half the
// pen.
QRectF gradientGaugeArcRect(int width, int height);
// The arc's span at `drawn` (0 to 1): clockwise, 300 degrees at 1.
int gradientGaugeSpan(float drawn);

// The tick scale over the dial, in percent of the dial.
inline constexpr std::array<int, 14> unitGaugeTicks{0,  20, 40, 50, 55, 60, 65,
                                                    70, 75, 80, 85, 90, 95, 100};

QRectF unitGaugeDialRect(int width, int height);
// Start angle of a tick drawn at `position` percent (span 4).
int unitGaugeTickAngle(double position);
// One stroke of the tick scale: a tick or its shadow.
struct TickStroke {
    QColor color;
    double position = 0;
    bool operator==(const TickStroke&) const = default;
};
// Whether the tick at `position` percent is lit at `val`: `val` times 100 is
// at or above it.
bool unitGaugeTickReached(float val, int position);
// The strokes in painting order: reached ticks, their shadows, unreached
// ticks, their shadows.
std::vector<TickStroke> unitGaugeStrokes(float val);

// The figures of the dial's scale and where their centres stand in the tick
// widget (`width` by `height`, centred on the dial): on the light ring beyond
// the coloured arc, which never covers them there, and far enough apart that
// "100", "1G" and "10G", 15 degrees from each other, keep clear.
inline constexpr int unitGaugeFigurePixelSize = 16;
inline constexpr double unitGaugeFigureRadius = 192;
struct ScaleFigure {
    const char* text;
    double position;  // percent of the dial
    QPointF centre;
};
std::vector<ScaleFigure> unitGaugeFigures(int width, int height);

// The curved bar: an arc of a circle `diameter` wide, its right edge near the
// widget's right edge, filling from bottom to top.
struct CurveGeometry {
    int diameter = 450;
    int penWidth = 20;
    int halfOpening = 35;  // degrees
};
QRectF curveCircleRect(int width, int height, CurveGeometry geometry);
// The y of the fill edge at `drawn`: what lies below it shows.
double curveFillEdge(int height, float drawn, CurveGeometry geometry);
int curveStartAngle(CurveGeometry geometry);
int curveSpan(CurveGeometry geometry);

}  // namespace shell
