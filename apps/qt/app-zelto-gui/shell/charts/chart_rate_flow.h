// ChartRateFlow: the live throughput area of a download or upload phase on
// the speed test page. Past slow start each sample event adds one point
// (smoothed value, phase progress); the area under the curve shows in the
// area colour, the part below the latest value's level in the curve colour,
// with the level as a dashed line.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "engine/api/test/test_speed_samples.h"
#include "shell/charts/bitrate_curves.h"

class ChartRateFlow : public QWidget {
    Q_OBJECT

public:
    explicit ChartRateFlow(QWidget* parent = nullptr);
    ~ChartRateFlow() override;

    // At the start of each phase, after `reset`. The duration is kept; the
    // drawing does not use it.
    void configure(const QColor& curveColor, const QColor& areaColor, int duration);
    void reset();
    // Every sample of the phase so far. Nothing while the last one is in
    // slow start; the first call past it records where the drawing starts;
    // each later call adds one point.
    void setSamples(const std::vector<zelto::TestBitrateSample>& samples);

    const std::vector<shell::RateFlowPoint>& points() const { return points_; }
    int startIndex() const { return startIndex_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<shell::RateFlowPoint> points_;
    QColor curveColor_{Qt::black};
    QColor areaColor_{Qt::black};
    int duration_ = 0;
    int startIndex_ = 0;
};
