// Whether a label shows its whole text: the text, laid out in the label's
// font and alignment, lies within the label and within the widget that
// holds it (which clips whatever reaches past its edges).
#pragma once

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <string>

namespace zelto_gui_test {

inline testing::AssertionResult textFits(const QLabel* label) {
    const int margin = label->margin();
    const QRect inside = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect text =
        QFontMetrics(label->font()).boundingRect(inside, label->alignment(), label->text());
    QRect visible = inside;
    if (const QWidget* holder = label->parentWidget()) {
        visible &= holder->rect().translated(-label->pos());
    }
    if (visible.left() <= text.left() && text.right() <= visible.right()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" in "
           << label->font().pixelSize() << " px spans x " << text.left() << ".." << text.right()
           << ", shown " << visible.left() << ".." << visible.right();
}

}  // namespace zelto_gui_test
