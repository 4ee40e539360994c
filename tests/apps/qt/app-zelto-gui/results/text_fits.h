// Whether a label shows its whole text: the text, laid out in the label's
// font and alignment, lies within the label and within the widget that
// holds it (which clips whatever reaches past its edges); a label that wraps
// its text must hold all its lines.
#pragma once

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <string>

namespace zelto_gui_test {

// Where the label's text lies, in the label's coordinates, laid out as the
// label lays it out (its lines when it wraps).
inline QRect labelTextRect(const QLabel* label) {
    const int margin = label->margin();
    const QRect inside = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int wrap = label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0;
    return QFontMetrics(label->font())
        .boundingRect(inside, static_cast<int>(label->alignment()) | wrap, label->text());
}

inline testing::AssertionResult textFits(const QLabel* label) {
    const int margin = label->margin();
    const QRect inside = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect text = labelTextRect(label);
    QRect visible = inside;
    if (const QWidget* holder = label->parentWidget()) {
        visible &= holder->rect().translated(-label->pos());
    }
    // A wrapping label's lines must lie within its height too.
    const bool high =
        !label->wordWrap() || (visible.top() <= text.top() && text.bottom() <= visible.bottom());
    if (visible.left() <= text.left() && text.right() <= visible.right() && high) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" in "
           << label->font().pixelSize() << " px spans x " << text.left() << ".." << text.right()
           << " y " << text.top() << ".." << text.bottom() << ", shown " << visible.left() << ".."
           << visible.right() << " " << visible.top() << ".." << visible.bottom();
}

}  // namespace zelto_gui_test
