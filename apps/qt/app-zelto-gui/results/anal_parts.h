// What the browsing and streaming analyses share: their background panels,
// the graded rows (one per page or video: its name, its rate, a bar in the
// colour of the rate's grade) and the test's average over a card drawn in
// the average's colour.
#pragma once

#include <QString>
#include <span>
#include <vector>

class ProgressBar;
class QLabel;
class SVG;

namespace results {

struct RateRow {
    QLabel* name;
    QLabel* rate;
    ProgressBar* bar;
};

struct RateSample {
    QString name;
    double rate;
    // The page did not load (an error, a time-out, an abort): its rate is
    // no measure of it.
    bool failed = false;
};

// The upper and lower white panels of the result views.
void loadPanels(SVG* upper, SVG* lower);

// Fills one row per sample, top down (samples beyond the rows are not
// shown), and hides the rows left without one. `na` replaces a rate of 0
// when the test was disabled; a failed sample reads `failed` in red, over
// an empty bar.
void fillRateRows(std::span<const RateRow> rows, const std::vector<RateSample>& samples,
                  bool disabled, const QString& na, const QString& failed = QString());

// The average's text in the colour of its grade, and `card` ("ZSR") drawn in
// that colour.
void showGradedAverage(QLabel* average, SVG* card, double value, bool disabled, const QString& na);

}  // namespace results
