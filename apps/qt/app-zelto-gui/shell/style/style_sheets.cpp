/*
 * Builds the shared Qt style texts once, as constants, from the palette colours. Small helpers
 * return single declarations; block(), box() and the button helpers join these into larger texts.
 * Some constants are bare declarations for the widget they are set on, others are full rules with
 * a selector such as QPushButton. The constants are initialised from top to bottom at program
 * start, so one that uses another has to stand below it, and static objects in other source files
 * cannot count on them being ready.
 */
#include "shell/style/style_sheets.h"

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace shell {
namespace {

// Pure black and white are not among the palette's colours, so they are defined here.
constexpr QColor kSheetBlack{0, 0, 0};
constexpr QColor kSheetWhite{255, 255, 255};

// The blank runs inside the texts stay as they always were.
QString blanks(int count) {
    // blanks(3) gives three spaces. Between declarations a style sheet ignores them, so the count
    // changes the text but not the look.
    return QString(count, QLatin1Char(' '));
}

// "color:<text>;"
QString textColor(const QColor& text) {
    // The closing semicolon lets this fragment be joined directly to another one, before or after
    // it; background() does the same.
    return QStringLiteral("color:") + colorToRgbText(text) + QStringLiteral(";");
}

// "background-color:<back>;"
QString background(const QColor& back) {
    return QStringLiteral("background-color:") + colorToRgbText(back) + QStringLiteral(";");
}

// "background-color:<back>;<gap>border:0px;color:<text>;"
QString block(const QColor& back, int gap, const QColor& text) {
    // block(colorDark, 8, colorLight) gives the dark background, eight spaces, no border, then the
    // light text colour.
    return background(back) + blanks(gap) + QStringLiteral("border:0px;") + textColor(text);
}

// "background-color:<back>;<gap>border: 1px solid <line>;"
QString box(const QColor& back, int gap, const QColor& line) {
    // Unlike block(), it sets no text colour, so the widget keeps the one it has.
    return background(back) + blanks(gap) + QStringLiteral("border: 1px solid ") +
           colorToRgbText(line) + QStringLiteral(";");
}

// "border:0px;       color:<red>;background-color:<back>;"
QString redOn(const QString& back) {
    // Takes the background as text, not as a QColor, so that a caller can pass a fully transparent
    // rgba value.
    return QStringLiteral("border:0px;") + blanks(7) + textColor(colorRed) +
           QStringLiteral("background-color:") + back + QStringLiteral(";");
}

// A borderless button of `text` on `back`, turning `hover` under the pointer.
QString flatButton(int gap, const QColor& text, const QColor& back, const QColor& hover) {
    // The hover rule names just a background; the text colour and the missing border carry over
    // from the first rule.
    return QStringLiteral("QPushButton{border:0px;") + blanks(gap) + textColor(text) +
           background(back) +
           QStringLiteral("outline: none;}QPushButton::hover{background-color:") +
           colorToRgbText(hover) + QStringLiteral(";}");
}

// "QPushButton{border:1px solid <lime>;         color:<dark>;background-color:<back>;<rest>"
QString limeFramedButton(const QString& back, const QString& rest) {
    // The rule is left open: `rest` has to supply the closing brace, after any further
    // declarations.
    return QStringLiteral("QPushButton{border:1px solid ") + colorToRgbText(colorLime) +
           QStringLiteral(";") + blanks(9) + textColor(colorDark) +
           QStringLiteral("background-color:") + back + QStringLiteral(";") + rest;
}

// A history tab: `rules`, then the rounded corners.
QString tab(const QString& rules) {
    // `rules` has to end with a semicolon, because the radius follows directly; the results of
    // background() and textColor() do.
    return QStringLiteral("QPushButton{") + rules + QStringLiteral("border-radius: 10px;}");
}

QString comboBox(int borderWidth, const QColor& border, const QString& arrow) {
    // arg() binds before the joins, so it fills the border width in this first piece alone.
    // `arrow` is the picture's resource path and lands inside url().
    return QStringLiteral("QComboBox{border: %1px solid ").arg(borderWidth) +
           colorToRgbText(border) +
           QStringLiteral(
               ";        background-color:#FFF;padding-left: 10px;        "
               "selection-background-color:") +
           colorToRgbText(colorLight) + QStringLiteral(";        color:") +
           colorToRgbText(colorDark) +
           QStringLiteral(
               ";}        QComboBox::drop-down {width:30px;subcontrol-origin: "
               "padding;subcontrol-position: top right;border-left-width: 1px;border-left-color: "
               "#FFF;border-left-style: solid;}        QComboBox::down-arrow {image: url(") +
           arrow + QStringLiteral(")}        QComboBox QAbstractItemView{background-color:#FFF;}");
}

QString lineEdit(const QColor& border) {
    // The callers differ in the frame colour alone: dark for normal, red for an error, lime for
    // the third.
    return QStringLiteral("QLineEdit{border:1px solid ") + colorToRgbText(border) +
           QStringLiteral(";background:white;") + textColor(colorDark) + QStringLiteral("}");
}

// The scroll-bar handle's gradient: three stops of colorGrey.
QString sheetGreyGradient() {
    // With three equal stops the gradient paints a flat grey, so its direction makes no visible
    // difference.
    const QString grey = colorToRgbText(colorGrey);
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 ") + grey +
           QStringLiteral(", stop:0.5 ") + grey + QStringLiteral(", stop:1 ") + grey +
           QStringLiteral(")");
}

}  // namespace

// The alpha of 0.5 lets half of what lies behind show through; the white veil below, at 0.85, lets
// through 15 percent.
const QString styleBackdropDim = QStringLiteral("background-color:rgba(0,0,0,0.5);");
const QString styleBackgroundVeil = QStringLiteral("background-color:rgba(255,255,255,0.85);");
const QString styleTextBlack = textColor(kSheetBlack);
const QString styleBackgroundDark = background(colorDark);
const QString styleDarkBlock = block(colorDark, 8, colorLight);
const QString styleBlueBlock = block(colorBlue, 8, colorLight);
const QString styleBorderBlue =
    QStringLiteral("border:1px solid ") + colorToRgbText(colorBlue) + QStringLiteral(";");
// Uses styleBorderBlue, so it has to stay below it: a constant read before its own initialisation
// is undefined behaviour.
const QString styleOutlineBlue =
    QStringLiteral("background-color:rgba(255,255,255,0);") + styleBorderBlue;
const QString styleLightBoxBlue = box(colorLight, 10, colorBlue);
const QString styleTextBlue = textColor(colorBlue);
// Removes the border as well, which the other text colour constants leave alone.
const QString styleTextDark = textColor(colorDark) + QStringLiteral("border:0px;");
const QString styleTextRed = textColor(colorRed);
const QString styleTextGreen = textColor(colorGreen);
const QString styleBackgroundLime = background(colorLime);
const QString styleLimeBlock = block(colorLime, 9, colorLight);
const QString styleLightGreyBoxLime = box(colorLightGrey, 9, colorLime);
const QString styleWhiteBoxLime = box(kSheetWhite, 9, colorLime);
// A fixed green outside the palette: a change to colorGreen does not reach it.
const QString styleTextBrightGreen = QStringLiteral("color:rgb(0,191,56);");
const QString styleBackgroundLightGrey = background(colorLightGrey);
// Joined by hand instead of through block(), which would also set border:0px.
const QString stylePaleBlueBlock = background(colorPaleBlue) + blanks(8) + textColor(colorDark);
const QString styleDarkGreyBlock = block(colorDarkGrey, 8, colorLight);
const QString styleTextGrey = textColor(colorGrey);
const QString styleTextLime = textColor(colorLime);
const QString styleTransparent = QStringLiteral("background-color:rgba(255,255,255,0);border:0;");
const QString styleRedOnClear = redOn(QStringLiteral("rgba(0,0,0,0)"));
const QString styleRedOnGrey = redOn(colorToRgbText(colorGrey));
const QString styleOrangeBlock = block(colorOrange, 9, colorLight);
const QString styleTextOrange = textColor(colorOrange);
const QString styleBackgroundWhite = background(kSheetWhite);
// Written out because box() draws a frame of one pixel and this one is three pixels wide.
const QString styleLightBoxWhiteFrame =
    background(colorLight) + QStringLiteral("border: 3px solid rgb(255,255,255);");
const QString styleTextWhite = textColor(kSheetWhite);
const QString styleBackgroundLight = background(colorLight);
const QString styleLightBlockBlue = block(colorLight, 10, colorBlue);
const QString styleLightBlock = block(colorLight, 8, colorDark);
const QString styleLightBlockLime = block(colorLight, 9, colorLime);
const QString styleTextLight = textColor(colorLight);
// Both states use the same veil, so the button looks the same under the pointer.
const QString styleButtonVeil = QStringLiteral(
    "QPushButton{border:0px;background-color:rgba(255,255,255,0.85);outline: none;}        "
    "QPushButton::hover{background-color:rgba(255,255,255,0.85);}");
// The colours go in as text, background, hover: here light text on dark, turning dark grey under
// the pointer.
const QString styleButtonDark = flatButton(8, colorLight, colorDark, colorDarkGrey);
const QString styleButtonBlue = flatButton(9, colorLight, colorBlue, colorDark);
const QString styleButtonRed = flatButton(9, colorLight, colorRed, colorDark);
const QString styleButtonLime = flatButton(8, colorLight, colorLime, colorDark);
const QString styleButtonInactive = flatButton(9, colorGrey, colorLightGrey, colorDark);
// Ends its rule with outline: none, while the selected variant below closes the brace at once and
// differs in its pale lime fill.
const QString styleButtonLimeOutline =
    limeFramedButton(colorToRgbaText(colorLightGrey), QStringLiteral("outline: none;}"));
const QString styleButtonLimeSelected =
    limeFramedButton(colorToRgbText(colorPaleLime), QStringLiteral("}"));
// box() gives the frame and fill inside the braces; the hover rule then changes the fill to white
// and leaves the frame.
const QString styleButtonLightRounded =
    QStringLiteral("QPushButton{") + box(colorLight, 8, colorLightGrey) +
    QStringLiteral(
        "border-radius: 3px;outline: "
        "none;}QPushButton::hover{background-color:rgb(255,255,255);}");
// Transparent in both states, so just the blue, left-aligned text is seen.
const QString styleButtonLink =
    QStringLiteral("QPushButton{border:0px;background-color:rgba(0,0,0,0);") +
    textColor(colorBlue) +
    QStringLiteral(
        "Text-align:left;outline: none;}        "
        "QPushButton::hover{background-color:rgba(0,0,0,0);}");
const QString styleButtonLight = flatButton(8, colorDark, colorLight, kSheetWhite);
// 86 is half of 172, so a button of 172 x 172 pixels comes out as a circle. The pressed rule
// repeats the radius to keep that shape.
const QString styleButtonRound = QStringLiteral(
    "QPushButton{border-radius: 86px;outline: none;}QPushButton:pressed{border-radius: 86px;}");
const QString styleTabLightGrey = tab(background(colorLightGrey));
const QString styleTabPaleBlue = tab(background(colorPaleBlue));
// The one tab that also sets a text colour, light on the lime fill; the other two leave the text
// as it is.
const QString styleTabLime = tab(textColor(colorLight) + background(colorLime));
// The text is left-aligned behind 26 pixels of padding, which keeps that strip at the left edge
// free.
const QString styleButtonShare =
    QStringLiteral(
        "QPushButton{padding-left:26px;text-align: left;border-style:solid;border-color:") +
    colorToRgbText(colorLightGrey) + QStringLiteral(";border-width:1px;") + textColor(colorDark) +
    QStringLiteral("outline: none;}");
// The two combo boxes differ in frame width, 1 or 2 pixels, frame colour and arrow picture.
const QString styleComboDark = comboBox(1, colorDark, QStringLiteral(":/src/arrowDown.png"));
const QString styleComboLime = comboBox(2, colorLime, QStringLiteral(":/src/arrow.png"));
const QString styleEditNormal = lineEdit(colorDark);
const QString styleEditError = lineEdit(colorRed);
const QString styleEditLime = lineEdit(colorLime);
// A type selector matches subclasses too, and QLabel is a QFrame: labels inside a frame with this
// sheet get the same border and white background.
const QString styleFrameDark = QStringLiteral("QFrame{") + textColor(colorDark) +
                               QStringLiteral("border:1px solid ") + colorToRgbText(colorDarkGrey) +
                               QStringLiteral("; ") + background(kSheetWhite) + QStringLiteral("}");

// The list and its items stay transparent, also under the pointer, so the page behind shows
// through. The handle's 5 pixel radius is half the bar's 10 pixel width, which rounds its ends,
// and the minimum height of 30 keeps it large enough to grab in a long list.
const QString styleListTransparent =
    QStringLiteral(
        "QListWidget{background: transparent;}"
        "QListWidget::item{background: transparent;}"
        "QListWidget::item:hover{background: transparent;}"
        "QScrollBar:vertical{background: transparent;margin: 0px 0 0px 0;"
        "width: 10px;border: 0;}"
        "QScrollBar::handle:vertical{background: ") +
    sheetGreyGradient() +
    QStringLiteral(
        ";min-height: 30px;border-width: 1px;border-radius: 5px;}"
        "QScrollBar::add-line:vertical{background: ") +
    sheetGreyGradient() +
    QStringLiteral(
        ";height: 0px;subcontrol-position: bottom;subcontrol-origin: margin;}"
        "QScrollBar::sub-line:vertical{background: ") +
    sheetGreyGradient() +
    QStringLiteral(";height: 0 px;subcontrol-position: top;subcontrol-origin: margin;}");

// Holds rules for both the radio buttons and QGroupBox, so set on a group box it styles the box
// and the buttons in it. A 10 pixel indicator with a radius of 5 is a circle, filled grey when
// checked and white when not.
const QString styleRadioSettings =
    QStringLiteral("QRadioButton{width:10px;spacing:_%1_px;font-size:14px;color:") +
    colorToRgbText(colorDark) +
    QStringLiteral(
        ";}"
        "QRadioButton::indicator{subcontrol-origin:padding;"
        "subcontrol-position: right center;left: -100px;width: 10px;height: 10px;"
        "border-radius: 5px;}"
        "QRadioButton::indicator:checked{background-color: grey;"
        "border: 1px solid black;width: 10px;height: 10px;border-radius: 5px;}"
        "QRadioButton::indicator:unchecked{background-color: white;"
        "border: 1px solid black;width: 10px;height: 10px;border-radius: 5px;}"
        "QGroupBox{border: 0px solid black;color:") +
    colorToRgbText(colorLime) + QStringLiteral(";}");

}  // namespace shell
