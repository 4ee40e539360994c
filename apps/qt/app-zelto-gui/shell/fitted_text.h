// Figures and captions that must be read whole: a label given its text
// through setFittedText keeps the size its form gave it when the text fits
// its width (and, when the label wraps its text, its height), and otherwise
// takes the largest smaller pixel size that does, so that no digit, unit or
// descender is cut at the label's edges.
#pragma once

#include <QString>

class QLabel;

namespace shell {

// The smallest pixel size a fitted text is shrunk to.
inline constexpr int smallestFittedPixels = 6;

// Sets `text` on `label` in the largest pixel size, at most the label's own
// one, in which the text laid out in the label (its lines, its alignment)
// fits the label's width, and its height when the label wraps.
void setFittedText(QLabel* label, const QString& text);

}  // namespace shell
