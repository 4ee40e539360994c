#include "shell/fitted_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QRect>
#include <QVariant>
#include <optional>

#include "shell/label_overlay.h"

namespace shell {
namespace {

// The label's own size, kept on the first fitting: a shorter text later on
// gets it back.
const char* const kOwnPixels = "fittedOwnPixels";

// The sizes fitting gave a label's recent texts, for what they were fitted
// in: a live figure comes ten times a second and returns to the texts it
// showed a moment ago, and measuring one lays it out once more.
class FittedSizes : public QObject {
public:
    struct Room {
        QFont font;  // at the label's own size
        QSize contents;
        int margin = 0;
        int alignment = 0;
        bool wordWrap = false;
        bool operator==(const Room&) const = default;
    };
    static constexpr qsizetype kRemembered = 64;

    explicit FittedSizes(QLabel* label) : QObject(label) {}

    // The kept size of `text` in `room`; none when another room forgot them.
    std::optional<int> find(const Room& room, const QString& text) {
        if (!(room == room_)) {
            room_ = room;
            pixels_.clear();
            return std::nullopt;
        }
        const auto found = pixels_.constFind(text);
        return found == pixels_.cend() ? std::nullopt : std::optional<int>(*found);
    }
    void keep(const QString& text, int pixels) {
        if (pixels_.size() >= kRemembered) {
            pixels_.clear();
        }
        pixels_.insert(text, pixels);
    }

private:
    Room room_;
    QHash<QString, int> pixels_;
};

FittedSizes& fittedSizesOf(QLabel* label) {
    for (QObject* child : label->children()) {
        if (auto* sizes = dynamic_cast<FittedSizes*>(child)) {
            return *sizes;
        }
    }
    return *new FittedSizes(label);  // the label's child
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
    QFont font = label->font();
    int pixels = ownPixels(label);
    font.setPixelSize(pixels);
    FittedSizes& sizes = fittedSizesOf(label);
    const FittedSizes::Room room{font, label->contentsRect().size(), label->margin(),
                                 static_cast<int>(label->alignment()), label->wordWrap()};
    if (const std::optional<int> kept = sizes.find(room, text)) {
        pixels = *kept;
        font.setPixelSize(pixels);
    } else {
        while (pixels > smallestFittedPixels && !fits(font, label, text)) {
            font.setPixelSize(--pixels);
        }
        sizes.keep(text, pixels);
    }
    if (label->font() != font) {
        label->setFont(font);
    }
    replaceText(label, text);
}

}  // namespace shell
