// The browsing page's arithmetic, apart from its widgets: a card's grade
// colour and texts, the overall progress and where the card loader stands.
#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace browse_page {

// Grey when the browsing test was disabled; else by the performance rate
// (percent): red below 50, orange below 75, green from 75.
QColor gradeColor(double rate, bool disabled);
// The faint colour of a card before its page is tested: the page background
// blended a fifth of the way to light grey (#f5f8fa).
QColor idleCardColor();

// A loading time in five characters with zeros kept ("850.0", " 1234",
// "0.000"); "-" for 0 when the test was disabled.
QString timeText(quint32 loadingTimeMs, bool disabled);
// A rate in five characters with zeros kept and "%" ("100.0%"); "-" for
// exactly 0 when the test was disabled.
QString rateText(double rate, bool disabled);
// The overall progress rounded to a whole percent in three characters with
// "%" (" 20%", "100%", "120%").
QString progressText(double percent);
// The share of the progress arc: percent / 100, at most 1.
float progressFraction(double percent);

// The loader's x when it stands over the card at `cardX` in the result strip.
inline int loaderX(int cardX) {
    return cardX + 75;
}

}  // namespace browse_page
