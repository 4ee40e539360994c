// The program's palette, animation durations and result thresholds. Every
// page, bar and painted widget takes its colours from here; style texts built
// from these colours are in style_sheets.h.
#pragma once

#include <QColor>
#include <QVector4D>
#include <optional>

namespace shell {

// Twelve opaque colours, in the palette's order.
inline constexpr QColor colorBlue{12, 102, 172};
inline constexpr QColor colorPaleBlue{224, 234, 244};
inline constexpr QColor colorDark{35, 35, 35};
inline constexpr QColor colorDarkGrey{93, 93, 93};
inline constexpr QColor colorLime{148, 193, 28};
inline constexpr QColor colorPaleLime{196, 220, 138};
inline constexpr QColor colorLight{245, 249, 252};  // page and window background
inline constexpr QColor colorLightGrey{246, 246, 246};
inline constexpr QColor colorGrey{171, 171, 171};  // secondary texts, missing values
inline constexpr QColor colorGreen{46, 178, 36};
inline constexpr QColor colorRed{226, 7, 34};
inline constexpr QColor colorOrange{243, 145, 0};

// Milliseconds of a page slide, and of the root menu's and the toast's slides.
inline constexpr float durationPageSlide = 400;
inline constexpr float durationPanelSlide = 150;
// A result from thresholdGood up is good (green), from thresholdMedium up
// medium (orange), below it bad (red).
inline constexpr float thresholdGood = 75;
inline constexpr float thresholdMedium = 50;

// The globe's shader colours of a server pin (red, green, blue, alpha as
// fractions): colorOrange, and a dimmer orange whose channels are divided by
// 300 instead of 255.
inline constexpr QVector4D glColorOrange{static_cast<float>(243 / 255.0),
                                         static_cast<float>(145 / 255.0), 0.0f, 1.0f};
inline constexpr QVector4D glColorOrangeDim{static_cast<float>(243 / 300.0),
                                            static_cast<float>(145 / 300.0), 0.0f, 1.0f};

// The colour of a result score or percentage: grey without a value (or NaN), red
// below thresholdMedium, orange below thresholdGood, else green (compared in
// double precision).
QColor resultColor(std::optional<double> value);

}  // namespace shell
