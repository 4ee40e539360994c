/*
 * Maps performance rates to grades, and grades to colours, label styles and texts. Single rates go
 * through rateGrade; averages go through averageGrade, which first sorts out the cases without a
 * measure. The legend takes its bounds from the same two thresholds as the grading, so the two
 * cannot drift apart.
 */
#include "results/anal_grades.h"

#include <cmath>

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace results {

Grade rateGrade(double rate) {
    // Both comparisons are false for NaN, which therefore falls through to Average. A rate equal
    // to the lower threshold is already Average, one equal to the upper is Great.
    if (rate < shell::thresholdMedium) {
        return Grade::Poor;
    }
    if (rate >= shell::thresholdGood) {
        return Grade::Great;
    }
    return Grade::Average;
}

Grade averageGrade(double average, bool disabled) {
    // NaN has to be caught before rateGrade, which would call it Average. An average of 0 from a
    // test that was enabled is a real result and grades as Poor.
    if (std::isnan(average) || (average == 0 && disabled)) {
        return Grade::None;
    }
    return rateGrade(average);
}

bool sampleFailed(zelto::TestStatusType status) {
    // Lists the statuses that are not failures, so a status added to the enum later counts as
    // failed until it is named here.
    return status != zelto::TestStatusNone && status != zelto::TestStatusOk &&
           status != zelto::TestStatusDisabled;
}

QColor gradeColor(Grade grade) {
    switch (grade) {
        case Grade::Poor:
            return shell::colorRed;
        case Grade::Average:
            return shell::colorOrange;
        case Grade::Great:
            return shell::colorGreen;
        // None leaves the switch and shares the grey return below with any value outside the enum.
        case Grade::None:
            break;
    }
    return shell::colorGrey;
}

QString gradeTextStyle(Grade grade) {
    return QStringLiteral("color:") + shell::colorToRgbText(gradeColor(grade)) +
           QStringLiteral(";");
}

QString rateText(double rate, bool disabled, const QString& na) {
    const QString text =
        shell::formatFixedWidth(rate, 5, true, QStringLiteral("right")) + QStringLiteral("%");
    // Compares the formatted text and not the number, so with a disabled test whatever reads
    // "0.000%" becomes `na`.
    return disabled && text == QLatin1String("0.000%") ? na : text;
}

QString averageText(double average, bool disabled, const QString& na) {
    // 0/0: nothing was tested, and there is no number to write.
    return std::isnan(average) ? na : rateText(average, disabled, na);
}

namespace {

QString percentBound(float threshold) {
    // Rounding first and then 'g' gives whole numbers without decimals: 50 becomes "50%".
    return QString::number(std::round(threshold), 'g', 6) + QStringLiteral("%");
}

}  // namespace

QString gradeLegend(const QString& rangeText, const std::array<QString, 3>& verdicts) {
    const QString low = percentBound(shell::thresholdMedium);
    const QString high = percentBound(shell::thresholdGood);
    struct Line {
        QColor color;
        QString from;
        QString to;
    };
    // The top range is written in lime, not in the green of the bars.
    const std::array<Line, 3> lines = {{{shell::colorRed, QStringLiteral("0%"), low},
                                        {shell::colorOrange, low, high},
                                        {shell::colorLime, high, QStringLiteral("100%")}}};
    QString legend;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The two-argument arg() fills both markers in one pass, so the percent signs in the
        // bounds are not mistaken for markers. Texts are made plain before the font tags go round
        // them, which keeps the tags intact.
        legend += QStringLiteral("<font color='") + shell::colorToHexText(lines[i].color) +
                  QStringLiteral("'>") +
                  shell::htmlToPlainText(rangeText.arg(lines[i].from, lines[i].to)) +
                  QStringLiteral("</font> : ") + shell::htmlToPlainText(verdicts[i]) +
                  QStringLiteral("<br/>");
    }
    return legend;
}

}  // namespace results
