#include "shell/fitted_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QVariant>
#include <QVariantList>

#include "shell/label_overlay.h"

namespace shell {
namespace {

// The label's own size, kept on the first fitting: a shorter text later on
// gets it back.
const char* const kOwnPixels = "fittedOwnPixels";
// What the label was last fitted for and the font that fitting gave it: the
// same text in the same label again fits as it did, and measuring it anew
// would lay it out once more (a live figure comes ten times a second and
// often repeats).
const char* const kFittedFor = "fittedFor";

QVariantList fittingOf(const QLabel* label, const QString& text) {
    return {text,
            label->font(),
            label->contentsRect().size(),
            label->margin(),
            static_cast<int>(label->alignment()),
            label->wordWrap()};
}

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

// Whether `text` in `font`, laid out as the label lays it out, fits the
// label's width, and, when the label wraps it, its height with every line's
// descenders.
bool fits(const QFont& font, const QLabel* label, const QString& text) {
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int wrap = label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0;
    const QRect laid =
        QFontMetrics(font).boundingRect(room, static_cast<int>(label->alignment()) | wrap, text);
    return laid.width() <= room.width() && (wrap == 0 || laid.height() <= room.height());
}

}  // namespace

void setFittedText(QLabel* label, const QString& text) {
    if (label->text() == text && label->property(kFittedFor).toList() == fittingOf(label, text)) {
        return;
    }
    QFont font = label->font();
    int pixels = ownPixels(label);
    font.setPixelSize(pixels);
    while (pixels > smallestFittedPixels && !fits(font, label, text)) {
        font.setPixelSize(--pixels);
    }
    label->setFont(font);
    replaceText(label, text);
    label->setProperty(kFittedFor, fittingOf(label, text));
}

}  // namespace shell
