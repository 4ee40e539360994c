// Fitted texts: a text that does not fit its label takes a smaller size, a
// shorter one the label's own size back, and the same text again fits
// anew whatever changed in the label since.
#include "shell/fitted_text.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include "shell/design_font.h"

namespace {

int pixels(const QLabel& label) {
    return label.font().pixelSize();
}

bool fitsWidth(const QLabel& label) {
    return QFontMetrics(label.font()).horizontalAdvance(label.text()) <= label.width();
}

TEST(FittedText, ATextTooWideShrinksAndTheSameTextFitsAnewInAChangedLabel) {
    QLabel label;
    label.setFont(shell::designFont(40));
    label.resize(120, 60);
    const QString wide = QStringLiteral("12345678");
    const QString shorter = QStringLiteral("12.3");
    const int own = QFontInfo(label.font()).pixelSize();

    shell::setFittedText(&label, wide);
    const int shrunk = pixels(label);
    EXPECT_LT(shrunk, own);
    EXPECT_TRUE(fitsWidth(label));
    shell::setFittedText(&label, wide);
    EXPECT_EQ(pixels(label), shrunk) << "the same text in the same label";

    shell::setFittedText(&label, shorter);
    EXPECT_EQ(pixels(label), own) << "a shorter text takes the label's own size back";
    EXPECT_EQ(label.text(), shorter);

    // Whatever the label has become, the same text is fitted to it again.
    shell::setFittedText(&label, wide);
    label.resize(60, 60);
    shell::setFittedText(&label, wide);
    EXPECT_LT(pixels(label), shrunk) << "narrower";
    EXPECT_TRUE(fitsWidth(label));
    label.resize(400, 60);
    shell::setFittedText(&label, wide);
    EXPECT_EQ(pixels(label), own) << "wide enough for the label's own size";

    QFont font = label.font();
    font.setPixelSize(20);
    label.setFont(font);
    shell::setFittedText(&label, wide);
    EXPECT_EQ(pixels(label), own) << "a font set in between: the label's own size stands";
    label.setMargin(150);
    shell::setFittedText(&label, wide);
    EXPECT_LT(pixels(label), own) << "a margin narrows the room";
}

}  // namespace
