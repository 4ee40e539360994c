// How the browsing and streaming analyses grade and write performance rates
// (percent, 100 best): the grade of a page or a video, the grade of the
// test's average, their colours and texts, and the legend of the grades.
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "engine/api/test_status_type.h"

namespace results {

// None marks an average with nothing behind it.
enum class Grade { None, Poor, Average, Great };

// Poor below 50, great from 75, average otherwise (a rate that is no number
// included).
Grade rateGrade(double rate);
// As rateGrade, but None when nothing was measured: an average that is no
// number (0/0), or exactly 0 while the test was disabled.
Grade averageGrade(double average, bool disabled);

// A page or video that ended without loading: any final status but ok
// (an error, a time-out, an abort, a skip). Still running and disabled are
// not failures.
bool sampleFailed(zelto::TestStatusType status);

// Bars and averages: grey, red, orange, green.
QColor gradeColor(Grade grade);
// The average's text style: "color:rgb(...);" in gradeColor.
QString gradeTextStyle(Grade grade);

// A rate in five characters with zeros kept and "%" ("87.25%", "100.0%");
// `na` when the test was disabled and the rate reads "0.000%".
QString rateText(double rate, bool disabled, const QString& na);
// The average as rateText, and `na` when it is no number.
QString averageText(double average, bool disabled, const QString& na);

// The three legend lines, poor, average, great, each "<font color='#..'>"
// range "</font> : " verdict "<br/>". `rangeText` holds %1 and %2 for the
// bounds ("0%" and "50%", ...); texts are reduced to plain text.
QString gradeLegend(const QString& rangeText, const std::array<QString, 3>& verdicts);

}  // namespace results
