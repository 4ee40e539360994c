// The gauges' arithmetic: the dial's arc, the tick scale, the curved bar and
// the waiting gauge's arcs.
#include "shell/gauges/gauge_geometry.h"

#include <gtest/gtest.h>

#include <QConicalGradient>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <algorithm>
#include <vector>

#include "shell/gauges/waiting_arcs.h"
#include "shell/style/palette.h"

namespace {

// The match is on the whole colour, alpha included, and keeps painting order, so lit ticks, unlit
// ticks and both kinds of shadow can be told apart by colour alone.
std::vector<double> strokePositions(const std::vector<shell::TickStroke>& strokes,
                                    const QColor& color) {
    std::vector<double> positions;
    for (const shell::TickStroke& stroke : strokes) {
        if (stroke.color == color)
            positions.push_back(stroke.position);
    }
    return positions;
}

// Angles are Qt's sixteenths of a degree, counted from three o'clock with negative values
// clockwise. A full dial is 300 * 16 = 4800, so 0.3 gives -1440. Values above 1 are not held at
// the dial's end: 1.2 gives -5760, a whole turn.
TEST(GaugeGeometry, TheDialRunsClockwiseThroughThreeHundredDegrees) {
    struct Case {
        float drawn;
        int span;
    };
    // 0.5 ends at twelve o'clock: 150 degrees from the start at about seven.
    const Case cases[] = {{0, 0}, {0.5f, -2400}, {1, -4800}, {0.3f, -1440}, {1.2f, -5760}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        EXPECT_EQ(shell::gradientGaugeSpan(c.drawn), c.span);
    }
    // 120 degrees clockwise of three o'clock.
    EXPECT_EQ(shell::gradientGaugeStartAngle, -1920);
    // The rectangle is the stroke's centre line, so it is inset by 33 on each side: 342 - 2 * 33 =
    // 276.
    EXPECT_EQ(shell::gradientGaugeArcRect(342, 342), QRectF(33, 33, 276, 276));
}

// The figures in the tick gauge's frame (440 px, as on the speed page, where
// the coloured arc's widget of 342 px shares its centre).
TEST(GaugeGeometry, TheScaleFiguresStandClearOfTheArcAndOfEachOther) {
    const std::vector<shell::ScaleFigure> figures = shell::unitGaugeFigures(440, 440);
    // Fatal on failure, because the fixed indices up to 5 below would otherwise read past the end.
    ASSERT_EQ(figures.size(), 6u);
    const QPointF centre = shell::unitGaugeDialRect(440, 440).center();
    const QRectF arc = shell::gradientGaugeArcRect(342, 342);
    // A pen straddles its path, so half its width lies outside the arc's radius of 138.
    const double arcOuterRadius = arc.width() / 2 + shell::gradientGaugePenWidth / 2.0;
    QFont font;
    font.setPixelSize(shell::unitGaugeFigurePixelSize);
    const QFontMetricsF metrics(font);

    std::vector<QRectF> boxes;
    for (const shell::ScaleFigure& figure : figures) {
        SCOPED_TRACE(figure.text);
        QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(figure.text), metrics.height()));
        box.moveCenter(figure.centre);
        // The box's nearest point to the centre lies beyond the arc.
        const QPointF nearest(std::clamp(centre.x(), box.left(), box.right()),
                              std::clamp(centre.y(), box.top(), box.bottom()));
        EXPECT_GT(QLineF(centre, nearest).length(), arcOuterRadius + 1);
        EXPECT_TRUE(QRectF(0, 0, 440, 440).contains(box));
        for (const QRectF& other : boxes) {
            // Each pair is tested once, against the boxes already placed. Growing one box by 2
            // demands a gap of about two pixels.
            EXPECT_FALSE(box.adjusted(-2, -2, 2, 2).intersects(other));
        }
        boxes.push_back(box);
    }
    // Zero at the dial's start, about seven o'clock; 50 % straight above.
    EXPECT_LT(figures[0].centre.x(), centre.x());
    EXPECT_GT(figures[0].centre.y(), centre.y());
    EXPECT_NEAR(figures[2].centre.x(), centre.x(), 1e-9);
    EXPECT_LT(figures[2].centre.y(), centre.y());
    // The scale's two ends lie 150 degrees either side of twelve o'clock, hence at one height.
    EXPECT_NEAR(figures[5].centre.y(), figures[0].centre.y(), 1e-9);
}

// A tick is lit once the value in percent reaches it, the boundary included: 0.5 lights 50, while
// 0.499 stops at 40. Zero still lights the tick at 0; only a negative value leaves them all dark.
TEST(GaugeGeometry, TicksAreLitUpToTheValue) {
    const QColor reached(220, 222, 228, 127);
    const QColor unreached(89, 86, 86, 127);
    struct Case {
        float val;
        std::vector<double> lit;
    };
    const std::vector<double> all{0, 20, 40, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
    const Case cases[] = {
        {0.5f, {0, 20, 40, 50}}, {0.499f, {0, 20, 40}}, {1, all}, {0, {0}}, {-0.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        const std::vector<shell::TickStroke> strokes = shell::unitGaugeStrokes(c.val);
        ASSERT_EQ(strokes.size(), 28u) << "every tick and its shadow, once";
        // Comparing whole vectors also fixes the order: ticks of one colour come in ascending
        // position.
        EXPECT_EQ(strokePositions(strokes, reached), c.lit);
        std::vector<double> dark;
        for (double tick : all) {
            if (std::find(c.lit.begin(), c.lit.end(), tick) == c.lit.end())
                dark.push_back(tick);
        }
        EXPECT_EQ(strokePositions(strokes, unreached), dark);
        // Lit ticks are painted before the others.
        if (!c.lit.empty()) {
            EXPECT_EQ(strokes.front().color, reached);
        }
    }
}

TEST(GaugeGeometry, TickShadowsFaceTheTopOfTheDial) {
    const std::vector<shell::TickStroke> strokes = shell::unitGaugeStrokes(0.5f);
    const std::vector<double> litShadows = strokePositions(strokes, QColor(93, 93, 93, 127));
    ASSERT_EQ(litShadows.size(), 4u);
    // Shadows sit a seventh of a percent from their tick, forward below 50 and back from 50 on.
    // The expected figures are single-precision results widened to double; 1.0 / 7 worked out in
    // double would fail this comparison.
    EXPECT_DOUBLE_EQ(litShadows[0], 0.1428571492433548);
    EXPECT_DOUBLE_EQ(litShadows[3], 49.85714340209961);  // 50 and up: shifted back
    const std::vector<double> darkShadows = strokePositions(strokes, QColor(0, 0, 0, 75));
    EXPECT_EQ(darkShadows.size(), 10u);
    EXPECT_EQ(strokes.back().color, QColor(0, 0, 0, 75));
}

TEST(GaugeGeometry, ATickIsAQuarterDegreeWhereTheDialWouldEnd) {
    struct Case {
        double position;
        int angle;
    };
    // One percent is 3 degrees, or 48 sixteenths, so 50 gives -1920 - 2400 = -4320. Fractions are
    // cut towards zero, not rounded: 0.142857 * 48 is 6.86, yet the angle is -1926. Angles past a
    // whole turn are not wrapped, as -6720 shows.
    const Case cases[] = {
        {0, -1920},
        {50, -4320},
        {100, -6720},
        {49.85714340209961, -4313},
        {0.1428571492433548, -1926},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(shell::unitGaugeTickAngle(c.position), c.angle);
    }
    // The centre is (221, 220), not the widget's middle. With the speed page's offsets of (-20,
    // 10) for the scale and (30, 59) for the dial, both centres fall on (201, 230).
    EXPECT_EQ(shell::unitGaugeDialRect(440, 440), QRectF(83.5, 82.5, 275, 275));
}

TEST(GaugeGeometry, TheCurvedBarLiesOnACircleAtTheRightEdge) {
    const shell::CurveGeometry defaults;
    // The circle's right side stays 13 pixels inside the widget's (37 + 450 = 487), and it is
    // centred vertically.
    EXPECT_EQ(shell::curveCircleRect(500, 500, defaults), QRectF(37, 25, 450, 450));
    // A widget smaller than the circle gives negative origins. The halved height difference, -249
    // / 2, is cut to -124.
    EXPECT_EQ(shell::curveCircleRect(300, 201, defaults), QRectF(-163, -124, 450, 450));
    // From 35 degrees below three o'clock, counterclockwise through 70 degrees to 35 above.
    EXPECT_EQ(shell::curveStartAngle(defaults), -560);
    EXPECT_EQ(shell::curveSpan(defaults), 1120);
}

TEST(GaugeGeometry, TheCurvedBarsFillEdgeStopsJustBeyondEachEndOfTheArc) {
    const shell::CurveGeometry defaults;
    // The arc's ends on a 500-pixel widget: 250 -+ 225 sin 35 degrees.
    const double lowerEnd = 379.0547;
    const double upperEnd = 120.9453;
    struct Case {
        float drawn;
        double edge;
    };
    const Case cases[] = {{0, 388.0970}, {0.5f, 261.2453}, {1, 130.3268}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        // The edge does not move evenly with the value: at 0.5 it is 261.2453, while the mean of
        // the two end figures is 259.2119.
        EXPECT_NEAR(shell::curveFillEdge(500, c.drawn, defaults), c.edge, 1e-4);
    }
    EXPECT_GT(shell::curveFillEdge(500, 0, defaults), lowerEnd);
    EXPECT_GT(shell::curveFillEdge(500, 1, defaults), upperEnd);
}

TEST(GaugeGeometry, WaitingArcsKeepTheirStrokeInsideTheirRectangle) {
    EXPECT_EQ(shell::waitingArcPenWidth(98), 4);
    EXPECT_EQ(shell::waitingArcRect(98, 98), QRectF(2, 2, 94, 94));
    EXPECT_EQ(shell::waitingArcPenWidth(298), 12);
    // One pen width, taken from the widget's width, insets both directions by half: 298 - 12 = 286
    // and 198 - 12 = 186.
    EXPECT_EQ(shell::waitingArcRect(298, 198), QRectF(6, 6, 286, 186));
    // A fraction of a whole turn, negative for clockwise: a quarter is -90 * 16.
    EXPECT_EQ(shell::growingArcSpan(0.25), -1440);
    EXPECT_EQ(shell::growingArcSpan(1), -5760);
    EXPECT_EQ(shell::growingArcSpan(0.8f), -4608);
}

TEST(GaugeGeometry, TheCometFadesFromBlueIntoThePageColour) {
    const GradientArcItem comet(98, 98);
    EXPECT_EQ(comet.rect(), QRectF(0, 0, 98, 98));
    // Rotation turns about this point, so the centre keeps the comet spinning in place.
    EXPECT_EQ(comet.transformOriginPoint(), QPointF(49, 49));
    EXPECT_EQ(comet.arcStart(), 0);
    EXPECT_EQ(comet.arcSpan(), 45 * 16);
    const auto* gradient = static_cast<const QConicalGradient*>(comet.penBrush().gradient());
    // A brush without a gradient returns null here, so this must stop the test before the pointer
    // is used.
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->center(), QPointF(49, 49));
    const QGradientStops stops = gradient->stops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0], QGradientStop(0, QColor(11, 101, 171)));
    // Stop positions are compared exactly. This one equals 1 - 0.9f, and a plain 0.1 would not
    // match.
    EXPECT_EQ(stops[1], QGradientStop(0.10000002384185791, shell::colorBlue));
    EXPECT_EQ(stops[2], QGradientStop(1, QColor(245, 249, 252)));
}

}  // namespace
