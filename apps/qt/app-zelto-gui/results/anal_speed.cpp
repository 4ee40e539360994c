/*
 * Draws the last speed result as a latency chart and a download/upload chart, and reads out the
 * values under the pointer. The constructor configures the charts from the result's sizes and
 * durations; fill() then fetches the result again and hands over the samples. From there
 * mouseMoveEvent, limited in rate by the clock, turns the pointer's x into values, places three
 * floating labels and marks a latency bar. hideReadout undoes this when the pointer leaves the
 * chart area.
 */
#include "results/anal_speed.h"

#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QMouseEvent>
#include <algorithm>
#include <optional>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/window/main_window.h"
#include "results/anal_speed_form.h"
#include "results/anal_speed_readout.h"
#include "shell/charts/chart_interact_flow.h"
#include "shell/charts/chart_latency.h"
#include "shell/display_helpers.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"

namespace {

// Empty both when there is no result and when the result has no speed part. It is asked anew on
// each call; the view stores no result of its own.
std::optional<zelto::TestSpeed> lastSpeed(app::MainWindow* mainWindow) {
    const std::optional<zelto::TestResult> result =
        mainWindow->controller()->engineAccess().lastResult();
    return result ? result->speed() : std::nullopt;
}

// A phase's length on the curves' time axis: its slow start is not drawn.
int drawnLength(std::uint32_t duration, std::uint32_t slowStart) {
    // Widened to signed 64 bits before subtracting, as unsigned 32-bit values would wrap when the
    // slow start is the longer one: 1000 - 1500 gives -500 and not some four billion. An ordinary
    // phase of 10000 with a slow start of 2000 gives 8000.
    return static_cast<int>(static_cast<qint64>(duration) - static_cast<qint64>(slowStart));
}

}  // namespace

// The clock starts as the system time in milliseconds and can be replaced through setClock. The
// charts are configured only for the parts the last result contains.
AnalSpeed::AnalSpeed(QWidget* parent, app::MainWindow* mainWindow)
    : QWidget(parent),
      ui(std::make_unique<Ui::AnalSpeed>()),
      mainWindow(mainWindow),
      clock(&QDateTime::currentMSecsSinceEpoch) {
    const Ui::AnalSpeed& f = *ui;
    ui->setupUi(this);

    // The read-out follows the pointer over the charts and the curve labels.
    setMouseTracking(true);
    // A move over a child widget goes to that child, not to this view, so these four let it
    // through. Mouse tracking is needed as well, since Qt otherwise reports moves only while a
    // button is held.
    for (QWidget* through : std::initializer_list<QWidget*>{f.GRAPH_flow, f.GRAPH_chart,
                                                            f.TXT_downValue, f.TXT_upValue}) {
        through->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QFont regular = shell::AppFonts::instance()->regular();
    for (QLabel* value : {f.TXT_downValue, f.TXT_upValue, f.TXT_latValue}) {
        shell::AppFonts::applyFont(value, regular, 0);
    }
    f.TXT_downValue->setStyleSheet(shell::styleBackgroundVeil + shell::styleTextDark);
    f.TXT_upValue->setStyleSheet(shell::styleBackgroundVeil + shell::styleTextDark);
    f.TXT_latValue->setStyleSheet(shell::styleTextDark);
    for (QLabel* value : {f.TXT_downValue, f.TXT_upValue, f.TXT_latValue}) {
        value->hide();
        // Raised so that the labels lie over the curves; they stay hidden until a move has given
        // them a text and a place.
        value->raise();
    }

    const std::optional<zelto::TestSpeed> speed = lastSpeed(mainWindow);
    if (!speed) {
        return;
    }
    if (const std::optional<zelto::TestSpeedLatency> latency = speed->latency()) {
        // The number of bars comes from the result, but the time-out comes from the engine's test
        // configuration. With either missing, the latency chart stays unconfigured.
        if (const std::optional<zelto::Test> test =
                mainWindow->controller()->engineAccess().test()) {
            f.GRAPH_chart->configure(shell::colorLightGrey,
                                     static_cast<int>(latency->samples().size()),
                                     test->config().speed().latency().samplesTimeout());
        }
    }
    const std::optional<zelto::TestSpeedDownload> download = speed->download();
    const std::optional<zelto::TestSpeedUpload> upload = speed->upload();
    // One call takes both lengths, so a result with only a download or only an upload leaves this
    // chart unconfigured. fill() applies the same condition to the samples.
    if (download && upload) {
        f.GRAPH_flow->configure(shell::colorBlue, shell::colorLime,
                                drawnLength(download->duration(), download->slowStartDuration()),
                                drawnLength(upload->duration(), upload->slowStartDuration()));
    }
}

AnalSpeed::~AnalSpeed() = default;

// The function must return milliseconds, as its differences are compared with hoverIntervalMs. It
// must not be empty: calling an empty std::function throws, and both fill() and each mouse move
// call it.
void AnalSpeed::setClock(std::function<qint64()> newClock) {
    clock = std::move(newClock);
}

void AnalSpeed::fill() {
    const Ui::AnalSpeed& f = *ui;
    if (const std::optional<zelto::TestSpeed> speed = lastSpeed(mainWindow)) {
        if (const std::optional<zelto::TestSpeedLatency> latency = speed->latency()) {
            QList<double> latencies;
            for (const zelto::TestLatencySample& sample : latency->samples()) {
                latencies.append(sample.latency());
            }
            // -1 is the index for no marked bar, as in hideReadout.
            f.GRAPH_chart->setSamples(latencies, -1);
        }
        const std::optional<zelto::TestSpeedDownload> download = speed->download();
        const std::optional<zelto::TestSpeedUpload> upload = speed->upload();
        if (download && upload) {
            f.GRAPH_flow->setSamples(download->samples(), upload->samples());
        }
    }
    // Filling counts as a handled move.
    lastHoverTime = clock();
}

void AnalSpeed::mouseMoveEvent(QMouseEvent* event) {
    const qint64 now = clock();
    // An early move is dropped, not postponed, so the read-out stays where it was until a move
    // arrives after the interval has passed.
    if (now - lastHoverTime < hoverIntervalMs) {
        return;
    }
    lastHoverTime = now;

    const Ui::AnalSpeed& f = *ui;
    // Turns the view's coordinates into the flow chart's: with the chart at x 100, a pointer at x
    // 250 becomes 150. This relies on the chart being a direct child of this view, because pos()
    // is relative to the parent.
    const QPoint at = event->position().toPoint() - f.GRAPH_flow->pos();
    // The comparisons are strict, so the chart's first pixel column and row count as outside.
    const bool overCharts = at.x() > 0 && at.x() < f.GRAPH_flow->width() && at.y() > 0 &&
                            at.y() < f.GRAPH_flow->height();
    if (!overCharts) {
        hideReadout();
        return;
    }
    const std::optional<results::CurveReadout> curves =
        results::readCurves(f.GRAPH_flow->hoverAt(at.x()));
    if (!curves) {
        return;  // no curves: nothing to read out
    }
    const QString unit =
        QStringLiteral(" ") + mainWindow->translateKey("Mbps") + QStringLiteral(" ");
    f.TXT_downValue->setText(curves->downloadValue + unit);
    f.TXT_upValue->setText(curves->uploadValue + unit);
    for (QLabel* value : {f.TXT_downValue, f.TXT_upValue}) {
        // Wide enough for the whole figure and its unit; the right edge is
        // placed below.
        value->resize(std::max(value->width(), value->sizeHint().width()), value->height());
    }
    // The tops are passed to move() as they are, so they must be in this view's coordinates; that
    // is why the chart's y goes in along with the curve heights. The download label's height
    // serves for both labels.
    const results::LabelTops tops = results::curveLabelTops(
        f.GRAPH_flow->y(), curves->downloadY, curves->uploadY, f.TXT_downValue->height());
    // Right edges on the charts' right edge.
    const int right = f.GRAPH_flow->geometry().right() + 1;
    // QRect::right() is the last pixel inside, hence the + 1 above. A chart at x 100 and 400 wide
    // gives 500, so a label 80 wide goes to x 420. The widths have to be final by now, which is
    // why the resizing comes first.
    f.TXT_downValue->move(right - f.TXT_downValue->width(), tops.download);
    f.TXT_upValue->move(right - f.TXT_upValue->width(), tops.upload);

    // Reuses the x measured from the flow chart, so both charts need the same left edge for the
    // bar to match the curves.
    const results::BarReadout bar = results::readBar(f.GRAPH_chart->hitTest(at.x()));
    if (bar.index < 0) {
        f.TXT_latValue->hide();
    } else {
        // Two tight lines, the figure above its unit. The label text is HTML, so the translated
        // unit is reduced to plain text first.
        f.TXT_latValue->setText(
            QStringLiteral("<p style=\"line-height:60%\">") +
            shell::formatFixedWidth(bar.latency, 4, true, QStringLiteral("right")) +
            QStringLiteral("<br/>") + shell::htmlToPlainText(mainWindow->translateKey("ms")) +
            QStringLiteral("</p>"));
        // Centred under the bar and directly below the chart: chart x 100, bar centre 60 and label
        // width 40 give x 140.
        f.TXT_latValue->move(f.GRAPH_chart->x() + bar.centre - f.TXT_latValue->width() / 2,
                             f.GRAPH_chart->y() + f.GRAPH_chart->height());
        f.TXT_latValue->show();
    }
    f.TXT_downValue->show();
    f.TXT_upValue->show();
    // Passes no new samples, only the bar to mark; a negative index marks none.
    f.GRAPH_chart->setSamples(std::nullopt, bar.index);
}

// Clears the marks in both charts along with the labels, so that no highlight is left without its
// value.
void AnalSpeed::hideReadout() {
    const Ui::AnalSpeed& f = *ui;
    for (QLabel* value : {f.TXT_downValue, f.TXT_upValue, f.TXT_latValue}) {
        value->hide();
    }
    f.GRAPH_flow->clearHover();
    f.GRAPH_chart->setSamples(std::nullopt, -1);
}
