// The palette, the result colours, the style texts and the application fonts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <future>
#include <optional>

#include "apps/support/qt_printers.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"

namespace {

using namespace shell;

// Each threshold is tried from both sides, so a band owns its lower bound: 49.99 is still red but
// 50.0 is orange, and 74.99 is orange but 75.0 is green. A figure below zero counts as red, while
// a missing value and NaN both give grey.
TEST(Palette, ResultColourFollowsTheThresholds) {
    const std::pair<std::optional<double>, QColor> cases[] = {
        {49.99, colorRed},         {50.0, colorOrange},       {74.99, colorOrange},
        {75.0, colorGreen},        {100.0, colorGreen},       {-5.0, colorRed},
        {std::nullopt, colorGrey}, {std::nan(""), colorGrey},
    };
    for (const auto& [value, colour] : cases) {
        // QColor::name() gives "#rrggbb" without the alpha, so the colours are compared by red,
        // green and blue alone. A missing value is printed as -1 in the failure message.
        EXPECT_EQ(resultColor(value).name(), colour.name()) << value.value_or(-1);
    }
}

// Both vectors come from one orange, 243, 145, 0. Divided by 255 it gives 0.952941 and 0.568627;
// divided by 300 it gives 0.81 and 0.483333, the same hue but dimmer. The alpha stays 1.0 in both.
TEST(Palette, GlobeColoursDivideOrangeBy255AndBy300) {
    const std::pair<QVector4D, QVector4D> cases[] = {
        {glColorOrange, QVector4D(0.952941f, 0.568627f, 0.0f, 1.0f)},
        {glColorOrangeDim, QVector4D(0.81f, 0.483333f, 0.0f, 1.0f)},
    };
    for (const auto& [actual, expected] : cases) {
        for (int i = 0; i < 4; ++i) {
            // The expected figures are rounded to six decimals, so an exact comparison would fail:
            // 145 / 300 is 0.4833333..., about 3e-7 away from the 0.483333 written above, which
            // the tolerance of 1e-6 allows.
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "component " << i;
        }
    }
}

// Style texts compared character for character, blank runs included.
TEST(StyleSheets, TextsAreWrittenExactly) {
    // Neighbouring literals are joined with nothing between them, so a blank counts only where it
    // stands inside the quotes. Moving a line break here is harmless; dropping a blank at the end
    // of a piece changes the expected text.
    const std::pair<const QString*, const char*> cases[] = {
        {&styleDarkBlock,
         "background-color:rgb(35,35,35);        border:0px;color:rgb(245,249,252);"},
        {&styleEditError,
         "QLineEdit{border:1px solid rgb(226,7,34);background:white;color:rgb(35,35,35);}"},
        {&styleButtonRound,
         "QPushButton{border-radius: 86px;outline: none;}QPushButton:pressed{border-radius: "
         "86px;}"},
        {&styleTextBlack, "color:rgb(0,0,0);"},
        {&styleBackgroundWhite, "background-color:rgb(255,255,255);"},
        {&styleRedOnGrey,
         "border:0px;       color:rgb(226,7,34);background-color:rgb(171,171,171);"},
        {&styleButtonLimeOutline,
         "QPushButton{border:1px solid rgb(148,193,28);         color:rgb(35,35,35);"
         "background-color:rgba(246,246,246,0.85);outline: none;}"},
        {&styleButtonDark,
         "QPushButton{border:0px;        color:rgb(245,249,252);background-color:rgb(35,35,35);"
         "outline: none;}QPushButton::hover{background-color:rgb(93,93,93);}"},
        {&styleFrameDark,
         "QFrame{color:rgb(35,35,35);border:1px solid rgb(93,93,93); "
         "background-color:rgb(255,255,255);}"},
        {&styleListTransparent,
         "QListWidget{background: transparent;}QListWidget::item{background: transparent;}"
         "QListWidget::item:hover{background: transparent;}"
         "QScrollBar:vertical{background: transparent;margin: 0px 0 0px 0;width: 10px;border: 0;}"
         "QScrollBar::handle:vertical{background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
         "stop:0 rgb(171,171,171), stop:0.5 rgb(171,171,171), stop:1 rgb(171,171,171));"
         "min-height: 30px;border-width: 1px;border-radius: 5px;}"
         "QScrollBar::add-line:vertical{background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
         "stop:0 rgb(171,171,171), stop:0.5 rgb(171,171,171), stop:1 rgb(171,171,171));"
         "height: 0px;subcontrol-position: bottom;subcontrol-origin: margin;}"
         "QScrollBar::sub-line:vertical{background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
         "stop:0 rgb(171,171,171), stop:0.5 rgb(171,171,171), stop:1 rgb(171,171,171));"
         "height: 0 px;subcontrol-position: top;subcontrol-origin: margin;}"},
        {&styleRadioSettings,
         "QRadioButton{width:10px;spacing:_%1_px;font-size:14px;color:rgb(35,35,35);}"
         "QRadioButton::indicator{subcontrol-origin:padding;subcontrol-position: right center;"
         "left: -100px;width: 10px;height: 10px;border-radius: 5px;}"
         "QRadioButton::indicator:checked{background-color: grey;border: 1px solid black;"
         "width: 10px;height: 10px;border-radius: 5px;}"
         "QRadioButton::indicator:unchecked{background-color: white;border: 1px solid black;"
         "width: 10px;height: 10px;border-radius: 5px;}"
         "QGroupBox{border: 0px solid black;color:rgb(148,193,28);}"},
    };
    for (const auto& [actual, expected] : cases) {
        // The radio button text is compared with its "_%1_" mark still unfilled; whoever uses that
        // style has to put a number there first.
        EXPECT_EQ(*actual, QString::fromLatin1(expected));
    }
}

// One text of each pair is turned into the other by replacing just the parts meant to differ. A
// change made to one of the two alone, such as a new padding, then fails here, so paired texts
// have to be edited together.
TEST(StyleSheets, PairedTextsDifferOnlyWhereTheirLooksDo) {
    QString normal = styleEditNormal;
    // QString::replace edits the string in place, hence the copy above; it also returns that
    // string, which is what gets compared. The one permitted difference is the border colour, dark
    // in the normal state and red in the error state.
    EXPECT_EQ(normal.replace(QStringLiteral("solid rgb(35,35,35)"),
                             QStringLiteral("solid rgb(226,7,34)")),
              styleEditError);

    QString dark = styleComboDark;
    // Two differences are permitted here: the border grows from 1px dark to 2px lime, and the
    // arrow picture changes. If either search text no longer occurs, its replacement does nothing
    // and the comparison fails.
    dark.replace(QStringLiteral("border: 1px solid rgb(35,35,35)"),
                 QStringLiteral("border: 2px solid rgb(148,193,28)"))
        .replace(QStringLiteral(":/src/arrowDown.png"), QStringLiteral(":/src/arrow.png"));
    EXPECT_EQ(dark, styleComboLime);
}

// Each text must parse: Qt reports a text it cannot read only as a warning
// when the widget is polished, and then draws the widget unstyled.
TEST(StyleSheets, EveryTextParsesOnItsKindOfWidget) {
    // A Qt message handler is a plain function pointer, so the lambda below cannot capture
    // anything; the list has to be static for it to be reached. Being static it also outlives the
    // test, so it is emptied first in case the test is repeated in one process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            // The message type is ignored, so any Qt message sent while this handler is installed,
            // not just one about a style text, makes the test fail.
            warnings.append(message);
        });

    // These are tried on a label and on a push button. Texts such as styleTextBlack have no
    // selector, just bare declarations, and so are not tied to one widget class.
    const QString* plain[] = {
        &styleBackdropDim,
        &styleBackgroundVeil,
        &styleTextBlack,
        &styleBackgroundDark,
        &styleDarkBlock,
        &styleBlueBlock,
        &styleBorderBlue,
        &styleOutlineBlue,
        &styleLightBoxBlue,
        &styleTextBlue,
        &styleTextDark,
        &styleTextRed,
        &styleTextGreen,
        &styleBackgroundLime,
        &styleLimeBlock,
        &styleLightGreyBoxLime,
        &styleWhiteBoxLime,
        &styleTextBrightGreen,
        &styleBackgroundLightGrey,
        &stylePaleBlueBlock,
        &styleDarkGreyBlock,
        &styleTextGrey,
        &styleTextLime,
        &styleTransparent,
        &styleRedOnClear,
        &styleRedOnGrey,
        &styleOrangeBlock,
        &styleTextOrange,
        &styleBackgroundWhite,
        &styleLightBoxWhiteFrame,
        &styleTextWhite,
        &styleBackgroundLight,
        &styleLightBlockBlue,
        &styleLightBlock,
        &styleLightBlockLime,
        &styleTextLight,
    };
    // Tried on a push button alone. A new button style has to be added to this list by hand, or
    // its text is not parsed here.
    const QString* buttons[] = {
        &styleButtonVeil,        &styleButtonDark,         &styleButtonBlue,
        &styleButtonRed,         &styleButtonLime,         &styleButtonInactive,
        &styleButtonLimeOutline, &styleButtonLimeSelected, &styleButtonLightRounded,
        &styleButtonLink,        &styleButtonLight,        &styleButtonRound,
        &styleTabLightGrey,      &styleTabPaleBlue,        &styleTabLime,
        &styleButtonShare,
    };
    // Returns true while no message has arrived. The list is not emptied between calls, so after
    // one bad text the later checks fail as well: the first failure reported names the style to
    // look at.
    const auto polish = [](QWidget& widget, const QString& style) {
        widget.setStyleSheet(style);
        // Polishing normally waits until a widget is shown, and these widgets are not shown.
        // Without this call a bad text could go unreported.
        widget.ensurePolished();
        return warnings.isEmpty();
    };
    for (const QString* style : plain) {
        QLabel label;
        EXPECT_TRUE(polish(label, *style)) << style->toStdString();
        QPushButton button;
        EXPECT_TRUE(polish(button, *style)) << style->toStdString();
    }
    for (const QString* style : buttons) {
        QPushButton button;
        EXPECT_TRUE(polish(button, *style)) << style->toStdString();
    }
    for (const QString* style : {&styleComboDark, &styleComboLime}) {
        QComboBox combo;
        EXPECT_TRUE(polish(combo, *style)) << style->toStdString();
    }
    for (const QString* style : {&styleEditNormal, &styleEditError, &styleEditLime}) {
        QLineEdit edit;
        EXPECT_TRUE(polish(edit, *style)) << style->toStdString();
    }
    QFrame frame;
    EXPECT_TRUE(polish(frame, styleFrameDark));
    QListWidget list;
    EXPECT_TRUE(polish(list, styleListTransparent));
    QRadioButton radio;
    // The mark is filled in on a copy, leaving the shared text as it was: "spacing:_%1_px" becomes
    // "spacing:12px". Unfilled, the value would not be a valid length.
    EXPECT_TRUE(polish(radio, QString(styleRadioSettings).replace("_%1_", "12")));

    // The checks above are EXPECT, which carries on after a failure, so this line is reached and
    // later tests get the former handler back. An ASSERT added above it would return early and
    // leave this test's handler installed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
}

TEST(AppFonts, OneSetFromTheProgramsOwnFonts) {
    // The async policy forces a real second thread. With the default policy the call might be put
    // off until get() and then run on this thread, which would prove nothing about sharing between
    // threads.
    auto fromThread = std::async(std::launch::async, [] { return AppFonts::instance(); });
    AppFonts* const here = AppFonts::instance();
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(fromThread.get(), here);
    EXPECT_EQ(AppFonts::instance(), here);

    // Kept for the last check of this test, where a font file that does not exist must fall back
    // to this same family.
    const QString defaultFamily = QFont().family();
    const QFont regular = here->regular();
    EXPECT_EQ(regular.family(), "Roboto");
    EXPECT_EQ(here->condensed().family(), "Roboto Condensed");
    EXPECT_EQ(here->icons().family(), "Zelto Icons");
    // QFont::family() just repeats the name that was asked for, whereas QFontInfo tells which font
    // the system really matched.
    EXPECT_EQ(QFontInfo(regular).family(), "Roboto");  // the resource, not a fallback

    const std::pair<QFont, int> weights[] = {
        {here->regular(), QFont::Normal},
        {here->bold(), QFont::Bold},
        {here->light(), QFont::Light},
        {here->condensed(), QFont::Normal},
    };
    for (const auto& [font, weight] : weights) {
        EXPECT_EQ(font.weight(), weight) << font.family().toStdString();
        EXPECT_FALSE(font.italic());
    }
    // Bold and light share the regular family and differ from it by weight, so code that picks a
    // font by family name alone gets the regular weight.
    EXPECT_EQ(here->bold().family(), regular.family());
    EXPECT_EQ(here->light().family(), regular.family());

    // A copy changed by its caller leaves the shared font as it was.
    QFont copy = here->regular();
    copy.setPixelSize(40);
    EXPECT_NE(here->regular().pixelSize(), 40);

    // A font that cannot be registered gives the default family.
    EXPECT_EQ(AppFonts::registerFamily(QStringLiteral(":/src/none.ttf")), defaultFamily);
}

// The form's number is reused as it stands, with no conversion by screen resolution: 12 points
// become 12 pixels. A positive request replaces it, and fractions are cut off, not rounded, so
// 13.9 gives 13 and 15.7 gives 15.
TEST(AppFonts, ApplyFontTurnsTheFormsPointSizeIntoPixels) {
    struct ApplyCase {
        const char* name;
        double formPointSize;  // -1: the widget's font is sized in pixels (20 px)
        // Zero means "take the form's size"; a negative figure or NaN leaves the widget as it is.
        double requested;
        int expectedPixels;  // -1: the widget keeps its font
    };
    // A request of 0.5 is cut to 0 pixels, which is no usable size, so the widget keeps its font.
    // The last case has no point size to take over, because the form's font is sized in pixels.
    const ApplyCase cases[] = {
        {"form size 12", 12.0, 0, 12},      {"form size 13.9 truncated", 13.9, 0, 13},
        {"explicit size", 12.0, 15, 15},    {"explicit fraction truncated", 12.0, 15.7, 15},
        {"negative size", 12.0, -1, -1},    {"not a number", 12.0, std::nan(""), -1},
        {"below one pixel", 12.0, 0.5, -1}, {"form sized in pixels", -1, 0, -1},
    };
    const QFont bold = AppFonts::instance()->bold();
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label;
        // The family differs from the one applied, so the checks below can tell a replaced font
        // from one left alone.
        QFont form(QStringLiteral("Webdings"));
        if (c.formPointSize > 0) {
            form.setPointSizeF(c.formPointSize);
        } else {
            form.setPixelSize(20);
        }
        label.setFont(form);

        AppFonts::applyFont(&label, bold, c.requested);

        if (c.expectedPixels < 0) {
            // The whole font is compared, so a refused size must leave the family and weight
            // untouched too, not just the size.
            EXPECT_EQ(label.font(), form);
        } else {
            EXPECT_EQ(label.font().pixelSize(), c.expectedPixels);
            EXPECT_EQ(label.font().family(), bold.family());
            EXPECT_EQ(label.font().weight(), QFont::Bold);
        }
    }
    AppFonts::applyFont(nullptr, bold, 12);  // no widget: nothing to do
}

}  // namespace
