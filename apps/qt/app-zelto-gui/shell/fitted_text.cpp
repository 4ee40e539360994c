#include "shell/fitted_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

namespace shell {
namespace {

// The label's own size, kept on the first fitting: a shorter text later on
// gets it back.
const char* const kOwnPixels = "fittedOwnPixels";

int ownPixels(QLabel* label) {
    const QVariant kept = label->property(kOwnPixels);
    if (kept.isValid()) {
        return kept.toInt();
    }
    const QFont font = label->font();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    label->setProperty(kOwnPixels, pixels);
    return pixels;
}

// The width `text` takes in `font`, laid out as the label lays it out.
int textWidth(const QFont& font, const QLabel* label, const QString& text) {
    return QFontMetrics(font).boundingRect(label->contentsRect(), label->alignment(), text).width();
}

}  // namespace

void setFittedText(QLabel* label, const QString& text) {
    const int room = label->contentsRect().width() - 2 * label->margin();
    QFont font = label->font();
    int pixels = ownPixels(label);
    font.setPixelSize(pixels);
    while (pixels > smallestFittedPixels && textWidth(font, label, text) > room) {
        font.setPixelSize(--pixels);
    }
    label->setFont(font);
    label->setText(text);
}

}  // namespace shell
