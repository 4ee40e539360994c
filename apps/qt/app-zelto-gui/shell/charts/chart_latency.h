// ChartLatency: one bar per latency sample, growing from the bottom edge on
// the scale of the largest sample; a lost sample (0, not a number, or at or
// above the samples' time-out) is a red cross. One bar can be highlighted
// (darker).
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "shell/charts/latency_bars.h"

class ChartLatency : public QWidget {
    Q_OBJECT

public:
    explicit ChartLatency(QWidget* parent = nullptr);
    ~ChartLatency() override;

    // The time-out is in the unit of the samples.
    void configure(const QColor& barColor, int bars, int samplesTimeout);
    // With a list: takes it and `highlight`, repainting when `highlight`
    // differs from the remembered one. Without: only the highlight changes,
    // repainting when it differs from the remembered one, which it becomes.
    void setSamples(std::optional<QList<double>> samples, int highlight);
    // "sample@centre@index" of the bar under `x` as last painted, else
    // "0@0@-1".
    QString hitTest(int x) const;

    const QList<double>& samples() const { return samples_; }
    shell::LatencyLayout layout() const { return layout_; }
    int highlightIndex() const { return highlightIndex_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lastHeight_ = -1;
    int lastWidth_ = -1;
    int bars_ = 1;
    QList<double> samples_;
    QColor barColor_{Qt::black};
    shell::LatencyLayout layout_;
    int highlightIndex_ = -1;
    int rememberedHighlight_ = -2;
    int samplesTimeout_ = 0;
};
