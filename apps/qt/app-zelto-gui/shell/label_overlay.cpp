#include "shell/label_overlay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

#include "shell/region_blit.h"

namespace shell {

namespace {

// Rounding the glyphs' places may move their ink by a pixel.
constexpr int kEdgePixels = 1;

// A label shows either a text or a picture: each replaces the other. Asked
// at every repaint, so a text answers before the picture is copied out.
bool showsPicture(const QLabel& label) {
    return label.text().isEmpty() &&
           (!label.pixmap().isNull() || !label.picture().isNull() || label.movie() != nullptr);
}

// Where rich text draws: the ink of a copy of the label, laid out as the
// label lays it out, drawn on a transparent image. Its layout is the text
// document's own, which font metrics alone do not tell; a rich label's text
// changes seldom, so drawing it once per change is cheap.
QRect paintedReach(const QLabel& label) {
    QLabel copy;
    copy.setTextFormat(label.textFormat());
    copy.setFont(label.font());
    copy.setLayoutDirection(label.layoutDirection());
    copy.setAlignment(label.alignment());
    copy.setWordWrap(label.wordWrap());
    copy.setMargin(label.margin());
    copy.setIndent(label.indent());
    copy.setContentsMargins(label.contentsMargins());
    copy.setTextInteractionFlags(Qt::NoTextInteraction);
    copy.resize(label.size());
    copy.setText(label.text());
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    copy.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .adjusted(-kEdgePixels, -kEdgePixels, kEdgePixels, kEdgePixels);
}

}  // namespace

LabelOverlay::LabelOverlay(QLabel* label) : QObject(label), label_(label) {
    label->installEventFilter(this);
}

std::optional<QRect> LabelOverlay::textReach(const QLabel& label) {
    const QString& text = label.text();
    const Qt::TextFormat format = label.textFormat();
    const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                      (format == Qt::AutoText && Qt::mightBeRichText(text));
    const bool selectable =
        label.textInteractionFlags() &
        (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    if (showsPicture(label) || selectable || label.buddy() != nullptr ||
        label.frameShape() != QFrame::NoFrame) {
        return std::nullopt;
    }
    if (text.isEmpty()) {
        return QRect();
    }
    if (rich) {
        return paintedReach(label);
    }

    // The box the label lays its text out in, as QLabel computes it.
    const int margin = label.margin();
    QRect box = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(
        text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, label.alignment());
    if (const int indent = label.indent(); indent > 0) {
        if (align & Qt::AlignLeft) {
            box.setLeft(box.left() + indent);
        } else if (align & Qt::AlignRight) {
            box.setRight(box.right() - indent);
        }
        if (align & Qt::AlignTop) {
            box.setTop(box.top() + indent);
        } else if (align & Qt::AlignBottom) {
            box.setBottom(box.bottom() - indent);
        }
    }
    const QFontMetrics metrics(label.font());
    const int flags = static_cast<int>(align) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect laidOut = metrics.boundingRect(box, flags, text);

    // The ink of the text on one line, from where its line starts: the box
    // holds the text's advances and the font's line height, not the ink's
    // own bounds, which lie inside them or reach past them.
    const QRect ink = metrics.tightBoundingRect(text);
    // The laid-out height is the line's own, rounded up: it can pass the
    // font's rounded height by a pixel, and a second line adds a whole
    // line spacing.
    const bool oneLine = laidOut.height() - metrics.height() < metrics.lineSpacing() / 2 &&
                         !text.contains(QChar::LineFeed) && !text.contains(QChar::LineSeparator) &&
                         !text.contains(QChar::Tabulation);
    if (oneLine) {
        return ink.translated(laidOut.left(), laidOut.top() + metrics.ascent())
            .adjusted(-kEdgePixels, -kEdgePixels, kEdgePixels, kEdgePixels);
    }
    // Wrapped, each line's ink lies within that of the whole text above and
    // below its line box; sideways, the font's bearings bound what a glyph
    // at a line's ends reaches past it.
    const int sideways = std::max({0, -metrics.minLeftBearing(), -metrics.minRightBearing(),
                                   -ink.left(), ink.right() + 1 - metrics.horizontalAdvance(text)});
    const int above = std::max(0, -ink.top() - metrics.ascent());
    const int below = std::max(0, ink.bottom() + 1 - metrics.descent());
    return laidOut.adjusted(-sideways - kEdgePixels, -above - kEdgePixels, sideways + kEdgePixels,
                            below + kEdgePixels);
}

LabelOverlay::Measured LabelOverlay::measuredNow() const {
    const QLabel& l = *label_;
    return {.text = l.text(),
            .font = l.font(),
            .size = l.size(),
            .contents = l.contentsMargins(),
            .alignment = l.alignment(),
            .direction = l.layoutDirection(),
            .format = l.textFormat(),
            .wordWrap = l.wordWrap(),
            .margin = l.margin(),
            .indent = l.indent(),
            .interaction = l.textInteractionFlags(),
            .pictured = showsPicture(l),
            .buddy = l.buddy(),
            .frame = l.frameShape()};
}

const std::optional<QRect>& LabelOverlay::currentReach() {
    Measured now = measuredNow();
    if (measured_ == now) {
        return reach_;
    }
    // A live figure comes back to the texts it showed a moment ago, and
    // measuring lays the text out again.
    const auto kept = std::find_if(recentReaches_.begin(), recentReaches_.end(),
                                   [&now](const auto& recent) { return recent.first == now; });
    if (kept != recentReaches_.end()) {
        reach_ = kept->second;
    } else {
        reach_ = textReach(*label_);
        if (recentReaches_.size() == kRecentReaches) {
            recentReaches_.erase(recentReaches_.begin());
        }
        recentReaches_.emplace_back(now, reach_);
    }
    measured_ = std::move(now);
    return reach_;
}

void LabelOverlay::replaceText(const QString& text) {
    if (text == label_->text()) {
        return;
    }
    const std::optional<QRect> before = currentReach();
    // A label whose updates are off (its own or its parent's) repaints
    // nothing now and all of itself when they are on again.
    if (!before || !label_->updatesEnabled()) {
        label_->setText(text);
        return;
    }
    // QLabel repaints the whole label for a new text; what lies beneath it
    // would repaint with it.
    label_->setAttribute(Qt::WA_UpdatesDisabled, true);
    label_->setText(text);
    label_->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (const std::optional<QRect>& after = currentReach()) {
        label_->update(QRegion(*before) + *after);
    } else {
        label_->update();
    }
}

LabelOverlay::Drawn LabelOverlay::drawnNow() const {
    return {.measured = *measured_,
            .palette = label_->palette().cacheKey(),
            .styleSheet = label_->styleSheet(),
            .enabled = label_->isEnabled(),
            .active = label_->isActiveWindow(),
            .ratio = label_->devicePixelRatioF()};
}

void LabelOverlay::drawPicture() {
    drawScheduled_ = false;
    if (!currentReach()) {
        return;
    }
    Drawn now = drawnNow();
    if (drawn_ == now) {
        return;
    }
    picture_ = QImage(label_->size() * now.ratio, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(now.ratio);
    picture_.fill(Qt::transparent);
    // Its paint event alone: not the background Qt paints before it (a
    // style sheet's) and not its children.
    drawing_ = true;
    const bool noBackground = label_->testAttribute(Qt::WA_NoSystemBackground);
    label_->setAttribute(Qt::WA_NoSystemBackground, true);
    label_->render(&picture_, QPoint(), QRegion(), QWidget::RenderFlags());
    label_->setAttribute(Qt::WA_NoSystemBackground, noBackground);
    drawing_ = false;
    drawn_ = std::move(now);
}

bool LabelOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_ || event->type() != QEvent::Paint || drawing_) {
        return false;
    }
    const std::optional<QRect>& reach = currentReach();
    if (!reach) {
        return false;
    }
    const QRegion region = static_cast<QPaintEvent*>(event)->region() & *reach;
    // Nothing of the text would show in the region: the paint is done.
    if (region.isEmpty()) {
        return true;
    }
    // The layout is what costs: a label repainted beneath an unchanged text
    // draws it from the picture.
    Drawn now = drawnNow();
    if (drawn_ == now) {
        QPainter painter(label_);
        blitByRects(painter, region, QPointF(), picture_);
        lookRepainted_ = true;
        return true;
    }
    // The label paints itself. Painted a second time as it is, it is likely
    // to be again: the picture is drawn once this paint is over (not within
    // it, where a render would end the device Qt set up for it). A figure
    // that changes at every paint is never drawn twice. Where the last look
    // was painted again (a figure over a moving picture), so is a new one:
    // its picture is drawn after its first paint.
    const bool again = paintedLast_ == now;
    if (!again) {
        looksRepaint_ = lookRepainted_;
        lookRepainted_ = false;
    }
    lookRepainted_ = lookRepainted_ || again;
    if ((again || looksRepaint_) && !drawScheduled_) {
        drawScheduled_ = true;
        QMetaObject::invokeMethod(this, &LabelOverlay::drawPicture, Qt::QueuedConnection);
    }
    paintedLast_ = std::move(now);
    return false;
}

void overlay(QLabel* label) {
    if (label->findChild<LabelOverlay*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new LabelOverlay(label);
    }
}

void replaceText(QLabel* label, const QString& text) {
    if (auto* overlay = label->findChild<LabelOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
        overlay->replaceText(text);
    } else {
        label->setText(text);
    }
}

}  // namespace shell
