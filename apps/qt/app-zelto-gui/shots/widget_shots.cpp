// The painted widgets of the pages' forms at their form sizes, fed with fixed
// samples: the three charts, the speed dial with its tick scale, the curved
// progress bar, the loader, the waiting gauge's three arcs and the flat
// progress bar filled, pulsing and downloading. Each sits on the background
// the pages give it.
#include <QGraphicsScene>
#include <QSequentialAnimationGroup>
#include <cmath>
#include <string>
#include <vector>

#include "shell/charts/chart_interact_flow.h"
#include "shell/charts/chart_latency.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/display_helpers.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/gradient_gauge.h"
#include "shell/gauges/unit_gauge.h"
#include "shell/gauges/waiting_arcs.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/progress_bar.h"
#include "shell/style/palette.h"
#include "shots/shot.h"

namespace shots {
namespace {

// A page-coloured area of `size` holding the widget as the form places it.
std::unique_ptr<QWidget> backdrop(QSize size, const QColor& colour = shell::colorLight) {
    auto area = std::make_unique<QWidget>();
    area->setFixedSize(size);
    area->setObjectName("SHOT_backdrop");
    area->setStyleSheet("#SHOT_backdrop{background-color:" + shell::colorToRgbText(colour) + ";}");
    area->setAttribute(Qt::WA_StyledBackground);
    return area;
}

zelto::TestBitrateSample bitrateSample(double bitrate, int duration, bool slowStart,
                                       double progress) {
    zelto::TestBitrateSample sample;
    sample.fromJson(R"({"bitrate":)" + std::to_string(bitrate) + R"(,"duration":)" +
                    std::to_string(duration) + R"(,"slowStartPeriod":)" +
                    (slowStart ? "true" : "false") + R"(,"timeProgressExcludingSlowStart":)" +
                    std::to_string(progress) + "}");
    return sample;
}

// A phase of 100 ms ticks around `megabits` Mbit/s: a slow start of
// `slowStart` ticks, then `count` ticks with a slow swell and some jitter.
std::vector<zelto::TestBitrateSample> phase(double megabits, int slowStart, int count,
                                            double swell) {
    std::vector<zelto::TestBitrateSample> samples;
    for (int i = 0; i < slowStart; ++i) {
        samples.push_back(bitrateSample(megabits * 1e5 * (i + 1) / slowStart, 100, true, 0));
    }
    for (int i = 0; i < count; ++i) {
        const double shape = 1 + swell * std::sin(i / 9.0) + 0.08 * std::sin(i * 2.3);
        samples.push_back(
            bitrateSample(megabits * 1e5 * shape, 100, false, 100.0 * (i + 1) / count));
    }
    return samples;
}

std::unique_ptr<QWidget> rateFlowShot() {
    auto area = backdrop({490, 201});
    auto* chart = new ChartRateFlow(area.get());
    chart->setGeometry(0, 0, 490, 201);
    chart->configure(shell::colorBlue, shell::colorLime, 10000);
    // The page feeds every sample so far, one event at a time.
    const std::vector<zelto::TestBitrateSample> all = phase(480, 8, 90, 0.25);
    for (std::size_t n = 1; n <= all.size() - 30; ++n) {
        chart->setSamples({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)});
    }
    return area;
}

std::unique_ptr<QWidget> latencyShot() {
    auto area = backdrop({490, 201});
    auto* chart = new ChartLatency(area.get());
    chart->setGeometry(0, 0, 490, 201);
    chart->configure(shell::colorBlue, 20, 1000);
    QList<double> samples;
    for (int i = 0; i < 20; ++i)
        samples.append(12 + 6 * std::sin(i * 1.7) + i % 4);
    samples[6] = 1000;  // at the time-out
    samples[13] = 0;    // lost
    chart->setSamples(samples, -1);
    chart->setSamples(std::nullopt, 9);
    return area;
}

std::unique_ptr<QWidget> interactFlowShot() {
    auto area = backdrop({490, 221});
    auto* chart = new ChartInteractFlow(area.get());
    chart->setGeometry(0, 0, 490, 221);
    chart->configure(shell::colorBlue, shell::colorLime, 10000, 8000);
    chart->setSamples(phase(620, 10, 100, 0.15), phase(210, 10, 80, 0.3));
    chart->hoverAt(300);
    return area;
}

// The dial as the speed test page lays it: the tick scale centred on it.
std::unique_ptr<QWidget> speedDialShot(float value) {
    auto area = backdrop({440, 440});
    auto* dial = new GradientGauge(area.get());
    dial->setGeometry(50, 49, 342, 342);
    dial->setVal(value);
    auto* ticks = new UnitGauge(area.get());
    ticks->setGeometry(0, 0, 440, 440);
    ticks->setVal(value);
    return area;
}

std::unique_ptr<QWidget> curveShot() {
    auto area = backdrop({81, 261}, Qt::white);
    auto* track = new CurveProgressBar(area.get());
    track->setGeometry(0, 0, 81, 261);
    track->setColor(shell::colorLight);
    track->setVal(1);
    auto* progress = new CurveProgressBar(area.get());
    progress->setGeometry(0, 0, 81, 261);
    progress->setColor(shell::colorLime);
    progress->setVal(0.6f);
    return area;
}

std::unique_ptr<QWidget> loaderShot() {
    auto area = backdrop({80, 80});
    auto* loader = new Loader(area.get());
    loader->setGeometry(0, 0, 80, 80);
    loader->start(shell::colorDark);
    return area;
}

// The waiting gauge with one of its arcs, as its operations leave it; the
// spinning ones need the main window's focus, so they are placed directly.
std::unique_ptr<QWidget> waitingShot(int arc) {
    auto area = backdrop({188, 188});
    auto* gauge = new WaitingGauge(area.get());
    gauge->setGeometry(0, 0, 188, 188);
    gauge->unminized();
    if (arc == 0) {
        auto* comet = new GradientArcItem(186, 186);
        comet->setRotation(-120);
        gauge->scene()->addItem(comet);
    } else if (arc == 1) {
        auto* quarter = new SolidArcItem(186, 186);
        quarter->setRotation(30);
        gauge->scene()->addItem(quarter);
    } else {
        gauge->setPercent(65);
    }
    return area;
}

std::unique_ptr<QWidget> barShot(QSize size, const QColor& background, const QColor& colour,
                                 const QString& direction, double value, int pulseMs = -1) {
    auto area = backdrop(size);
    auto* bar = new ProgressBar(area.get());
    bar->setFrameShape(QFrame::NoFrame);
    bar->setGeometry(0, 0, size.width(), size.height());
    bar->setBackgroundColor(background);
    bar->fitToWidget(colour);
    bar->setDirection(direction);
    if (pulseMs < 0) {
        bar->setPourcent(value, false);
    } else {
        bar->setPourcent(value, true);
        bar->pulseAnimation()->setCurrentTime(pulseMs);
    }
    return area;
}

}  // namespace

void addWidgetShots(ShotList& shots) {
    shots.push_back({"chart_rate_flow", rateFlowShot});
    shots.push_back({"chart_latency", latencyShot});
    shots.push_back({"chart_interact_flow", interactFlowShot});
    shots.push_back({"speed_dial_0_62", [] { return speedDialShot(0.62f); }});
    shots.push_back({"speed_dial_0_2", [] { return speedDialShot(0.2f); }});
    shots.push_back({"curve_progress_bar", curveShot});
    shots.push_back({"loader", loaderShot});
    shots.push_back({"waiting_gauge_comet", [] { return waitingShot(0); }});
    shots.push_back({"waiting_gauge_quarter", [] { return waitingShot(1); }});
    shots.push_back({"waiting_gauge_ring", [] { return waitingShot(2); }});
    shots.push_back(
        {"progress_bar_score", [] {
             return barShot({270, 14}, shell::colorLightGrey, shell::colorGreen, "Left", 0.62);
         }});
    shots.push_back(
        {"progress_bar_pulse", [] {
             return barShot({901, 5}, shell::colorPaleBlue, shell::colorBlue, "Center", 0, 250);
         }});
    shots.push_back(
        {"progress_bar_download", [] {
             return barShot({901, 5}, shell::colorPaleBlue, shell::colorBlue, "Left", 0.55);
         }});
}

}  // namespace shots
