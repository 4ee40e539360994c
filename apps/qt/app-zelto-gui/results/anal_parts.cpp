/*
 * Puts prepared rates into widgets that the calling view owns, with grades, colours and texts
 * taken from anal_grades. Nothing is kept between calls: rows, samples and the disabled flag
 * arrive as arguments.
 */
#include "results/anal_parts.h"

#include <QLabel>
#include <algorithm>
#include <initializer_list>

#include "results/anal_grades.h"
#include "shell/display_helpers.h"
#include "shell/progress_bar.h"
#include "shell/style/program_texts.h"
#include "shell/svg_view.h"

namespace results {

void loadPanels(SVG* upper, SVG* lower) {
    const QStringList white{QStringLiteral("fill=\"#FFFFFF\"")};
    const QStringList panel{QStringLiteral("fill=\"") + shell::svgFillMarker +
                            QStringLiteral("\"")};
    upper->load(QStringLiteral("ZWRT"), white, panel, true);
    lower->load(QStringLiteral("ZWRB"), white, panel, true);
}

void fillRateRows(std::span<const RateRow> rows, const std::vector<RateSample>& samples,
                  bool disabled, const QString& na, const QString& failed) {
    // With 7 samples and 5 rows, 5 are shown; with 3 samples, rows 3 and 4 are hidden at the end.
    // The smaller count keeps the indexing below inside both lists.
    const std::size_t shown = std::min(rows.size(), samples.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // Only a failure sets a style here; other rates keep the one the view gave the label.
        if (samples[i].failed) {
            rows[i].rate->setText(failed);
            rows[i].rate->setStyleSheet(gradeTextStyle(Grade::Poor));
        } else {
            rows[i].rate->setText(rateText(samples[i].rate, disabled, na));
        }
    }
    for (std::size_t i = 0; i < shown; ++i) {
        rows[i].bar->fitToWidget(gradeColor(rateGrade(samples[i].rate)));
    }
    for (std::size_t i = 0; i < shown; ++i) {
        // The bar takes a fraction, not a percentage: 87.25 is passed as 0.8725. A failed sample
        // gets 0 whatever its rate says.
        rows[i].bar->setPourcent(samples[i].failed ? 0 : samples[i].rate / 100, true);
    }
    for (std::size_t i = 0; i < shown; ++i) {
        rows[i].name->setText(samples[i].name);
    }
    for (std::size_t i = shown; i < rows.size(); ++i) {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{rows[i].name, rows[i].rate, rows[i].bar}) {
            widget->hide();
        }
    }
}

void showGradedAverage(QLabel* average, SVG* card, double value, bool disabled, const QString& na) {
    average->setText(averageText(value, disabled, na));
    // Text and grade come from the same value and flag, so NaN, or 0 with the test disabled, gives
    // `na` in grey on a grey card.
    const Grade grade = averageGrade(value, disabled);
    average->setStyleSheet(gradeTextStyle(grade));
    const QString color = shell::colorToHexText(gradeColor(grade));
    // The two lists run in parallel, fill with fill and stroke with stroke, so an entry added to
    // one needs its partner in the other.
    card->load(QStringLiteral("ZSR"),
               {QStringLiteral("fill=\"#B5B5B5\""), QStringLiteral("stroke=\"#000000\"")},
               {QStringLiteral("fill=\"") + color + QStringLiteral("\""),
                QStringLiteral("stroke=\"") + color + QStringLiteral("\"")},
               true);
}

}  // namespace results
