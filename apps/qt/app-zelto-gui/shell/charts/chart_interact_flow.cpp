/*
 * Turns two lists of bitrate samples into polylines in widget coordinates and paints them, with
 * optional hover marks. The colours and durations from configure must be in place before
 * setSamples, which smooths the samples and stores finished curves. hoverAt and paintEvent work
 * only on those stored curves: hoverAt picks an index into each and requests a repaint, and
 * paintEvent draws the marks from the indexes.
 */
#include "shell/charts/chart_interact_flow.h"

#include <QPainter>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace {

// The hover lines run to the chart's right edge in the analysis view.
constexpr int kHoverLineEnd = 490;

QPen curvePen(const QColor& color, int width) {
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Joins neighbouring points; the bound i + 1 keeps the last pair in range and draws nothing for
// zero points or one.
void drawCurve(QPainter& painter, const shell::CurvePoints& points) {
    for (qsizetype i = 0; i + 1 < points.x.size(); ++i) {
        painter.drawLine(static_cast<int>(points.x[i]), static_cast<int>(points.y[i]),
                         static_cast<int>(points.x[i + 1]), static_cast<int>(points.y[i + 1]));
    }
}

void drawMark(QPainter& painter, const shell::CurvePoints& points, int index) {
    painter.drawEllipse(static_cast<int>(points.x[index]) - 4,
                        static_cast<int>(points.y[index]) - 4, 8, 8);
}

// The line starts 4 px right of the point, the radius of the circle drawMark draws, so it begins
// at the circle's edge.
void drawLevel(QPainter& painter, const shell::CurvePoints& points, int index) {
    const int y = static_cast<int>(points.y[index]);
    painter.drawLine(static_cast<int>(points.x[index] + 4), y, kHoverLineEnd, y);
}

QString pointText(const shell::CurvePoints& points, int index) {
    return shell::formatFixedWidth(points.value[index], 4, true, QStringLiteral("right")) +
           QLatin1Char('@') + QString::number(points.y[index], 'g', 6) + QLatin1Char('@') +
           QString::number(points.x[index], 'g', 6);
}

}  // namespace

ChartInteractFlow::ChartInteractFlow(QWidget* parent) : QWidget(parent) {}

ChartInteractFlow::~ChartInteractFlow() = default;

void ChartInteractFlow::configure(const QColor& downloadColor, const QColor& uploadColor,
                                  int downloadDuration, int uploadDuration) {
    downloadColor_ = downloadColor;
    uploadColor_ = uploadColor;
    downloadDuration_ = downloadDuration;
    uploadDuration_ = uploadDuration;
}

// The curves are fixed to the widget's size and the configured durations at this call; a later
// resize does not rebuild them. With a width of 500 and durations of 10000 and 8000 the scale is
// 0.05 px per unit, so upload samples adding up to 8000 after slow start end at x 400.
void ChartInteractFlow::setSamples(const std::vector<zelto::TestBitrateSample>& download,
                                   const std::vector<zelto::TestBitrateSample>& upload) {
    if (download.empty() || upload.empty()) {
        return;
    }
    const std::vector<shell::SmoothedRate> down =
        shell::smoothBitrateSamples(shell::bitrateTicks(download));
    const std::vector<shell::SmoothedRate> up =
        shell::smoothBitrateSamples(shell::bitrateTicks(upload));
    curves_ =
        shell::interactCurves(down, up, downloadDuration_, uploadDuration_, width(), height());
}

QString ChartInteractFlow::hoverAt(int x) {
    downloadIndex_ = 0;
    uploadIndex_ = 0;
    downloadValue_ = 0;
    uploadValue_ = 0;
    // Both curves are read below: a curve without points has nothing to mark.
    if (curves_.download.x.isEmpty() || curves_.upload.x.isEmpty()) {
        return {};
    }
    // The width serves as the search limit, and index 0 is the answer when no point is nearer.
    // With points at x 0, 40 and 90, a hover at 65 is 25 from both of the last two and picks index
    // 1, the earlier one.
    downloadIndex_ = shell::nearestPoint(curves_.download.x, x, width());
    downloadValue_ = curves_.download.value[downloadIndex_];
    uploadIndex_ = shell::nearestPoint(curves_.upload.x, x, width());
    uploadValue_ = curves_.upload.value[uploadIndex_];
    hoverShown_ = true;
    update();
    return pointText(curves_.download, downloadIndex_) + QLatin1Char(':') +
           pointText(curves_.upload, uploadIndex_);
}

void ChartInteractFlow::clearHover() {
    hoverShown_ = false;
    update();
}

void ChartInteractFlow::paintEvent(QPaintEvent*) {
    const shell::CurvePoints& down = curves_.download;
    const shell::CurvePoints& up = curves_.upload;
    if (down.x.size() <= 1 || down.y.size() <= 1) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lines have no fill, so this brush shows only inside the hover circles.
    painter.setBrush(shell::colorLight);

    painter.setPen(curvePen(downloadColor_, 2));
    drawCurve(painter, down);
    painter.setPen(curvePen(uploadColor_, 2));
    drawCurve(painter, up);

    // Marks made before the curves were last replaced may point past them.
    if (!hoverShown_ || downloadIndex_ >= down.x.size() || uploadIndex_ >= up.x.size()) {
        return;
    }
    painter.setPen(curvePen(downloadColor_, 2));
    drawMark(painter, down, downloadIndex_);
    painter.setPen(curvePen(uploadColor_, 2));
    drawMark(painter, up, uploadIndex_);
    painter.setPen(curvePen(downloadColor_, 1));
    drawLevel(painter, down, downloadIndex_);
    painter.setPen(curvePen(uploadColor_, 1));
    drawLevel(painter, up, uploadIndex_);
}
