// The streaming test page's texts and colours, apart from its widgets.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace stream_page {

// The labels of the three result zones: the first three resolutions as
// "<height>p"; a zone without a resolution stays empty, resolutions after
// the third are not shown.
std::array<QString, 3> resolutionLabels(const QList<std::uint16_t>& resolutions);

// The overall progress, rounded to a whole percent and right-aligned in
// three characters: " 42%", "100%".
QString globalProgressText(double percent);

// A video's rate with as many decimals as fit in five characters ("87.25%");
// a rate of exactly 0 (no measure) shows `statusText` instead.
QString rateText(double rate, const QString& statusText);

// A loading or buffering time: the number large, then the unit.
QString timeText(std::uint32_t milliseconds, const QString& unit);

// The colour of a video's zone: grey when the test was disabled, else by
// the rate's class.
QColor videoColor(bool disabled, double rate);

}  // namespace stream_page
