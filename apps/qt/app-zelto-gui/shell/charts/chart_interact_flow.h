// ChartInteractFlow: the download and upload curves of a finished speed
// result, time since the end of slow start on the scale of the longer phase,
// with a hover read-out that marks the nearest point of each curve. It draws
// no text: the analysis view places its labels from the read-out.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/api/test/test_speed_samples.h"
#include "shell/charts/bitrate_curves.h"

class ChartInteractFlow : public QWidget {
    Q_OBJECT

public:
    explicit ChartInteractFlow(QWidget* parent = nullptr);
    ~ChartInteractFlow() override;

    // Durations in the unit of the samples' durations, slow start excluded.
    void configure(const QColor& downloadColor, const QColor& uploadColor, int downloadDuration,
                   int uploadDuration);
    // Builds both curves at the widget's size; nothing changes when either
    // list is empty.
    void setSamples(const std::vector<zelto::TestBitrateSample>& download,
                    const std::vector<zelto::TestBitrateSample>& upload);
    // Marks the point of each curve nearest to `x` and answers
    // "value@y@x:value@y@x", download then upload (the value in 4 characters);
    // "" with nothing marked while a curve has no points.
    QString hoverAt(int x);
    void clearHover();

    const shell::InteractCurves& curves() const { return curves_; }
    bool hoverShown() const { return hoverShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor downloadColor_;
    QColor uploadColor_;
    int downloadDuration_ = 0;
    int uploadDuration_ = 0;
    shell::InteractCurves curves_;
    bool hoverShown_ = false;
    int downloadIndex_ = 0;
    int uploadIndex_ = 0;
    double downloadValue_ = 0;
    double uploadValue_ = 0;
};
