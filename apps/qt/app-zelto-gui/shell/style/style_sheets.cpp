#include "shell/style/style_sheets.h"

#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace shell {
namespace {

constexpr QColor kSheetBlack{0, 0, 0};
constexpr QColor kSheetWhite{255, 255, 255};

// The scroll-bar handle's gradient: three stops of colorGrey.
QString sheetGreyGradient() {
    const QString grey = colorToRgbText(colorGrey);
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 ") + grey +
           QStringLiteral(", stop:0.5 ") + grey + QStringLiteral(", stop:1 ") + grey +
           QStringLiteral(")");
}

}  // namespace

const QString styleBackdropDim = QStringLiteral("background-color:rgba(0,0,0,0.5);");
const QString styleBackgroundVeil = QStringLiteral("background-color:rgba(255,255,255,0.85);");
const QString styleTextBlack =
    QStringLiteral("color:") + colorToRgbText(kSheetBlack) + QStringLiteral(";");
const QString styleBackgroundDark =
    QStringLiteral("background-color:") + colorToRgbText(colorDark) + QStringLiteral(";");
const QString styleDarkBlock = QStringLiteral("background-color:") + colorToRgbText(colorDark) +
                               QStringLiteral(";        border:0px;color:") +
                               colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleBlueBlock = QStringLiteral("background-color:") + colorToRgbText(colorBlue) +
                               QStringLiteral(";        border:0px;color:") +
                               colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleBorderBlue =
    QStringLiteral("border:1px solid ") + colorToRgbText(colorBlue) + QStringLiteral(";");
const QString styleOutlineBlue =
    QStringLiteral("background-color:rgba(255,255,255,0);border:1px solid ") +
    colorToRgbText(colorBlue) + QStringLiteral(";");
const QString styleLightBoxBlue = QStringLiteral("background-color:") + colorToRgbText(colorLight) +
                                  QStringLiteral(";          border: 1px solid ") +
                                  colorToRgbText(colorBlue) + QStringLiteral(";");
const QString styleTextBlue =
    QStringLiteral("color:") + colorToRgbText(colorBlue) + QStringLiteral(";");
const QString styleTextDark =
    QStringLiteral("color:") + colorToRgbText(colorDark) + QStringLiteral(";border:0px;");
const QString styleTextRed =
    QStringLiteral("color:") + colorToRgbText(colorRed) + QStringLiteral(";");
const QString styleTextGreen =
    QStringLiteral("color:") + colorToRgbText(colorGreen) + QStringLiteral(";");
const QString styleBackgroundLime =
    QStringLiteral("background-color:") + colorToRgbText(colorLime) + QStringLiteral(";");
const QString styleLimeBlock = QStringLiteral("background-color:") + colorToRgbText(colorLime) +
                               QStringLiteral(";         border:0px;color:") +
                               colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleLightGreyBoxLime = QStringLiteral("background-color:") +
                                      colorToRgbText(colorLightGrey) +
                                      QStringLiteral(";         border: 1px solid ") +
                                      colorToRgbText(colorLime) + QStringLiteral(";");
const QString styleWhiteBoxLime = QStringLiteral("background-color:") +
                                  colorToRgbText(kSheetWhite) +
                                  QStringLiteral(";         border: 1px solid ") +
                                  colorToRgbText(colorLime) + QStringLiteral(";");
const QString styleTextBrightGreen = QStringLiteral("color:rgb(0,191,56);");
const QString styleBackgroundLightGrey =
    QStringLiteral("background-color:") + colorToRgbText(colorLightGrey) + QStringLiteral(";");
const QString stylePaleBlueBlock =
    QStringLiteral("background-color:") + colorToRgbText(colorPaleBlue) +
    QStringLiteral(";        color:") + colorToRgbText(colorDark) + QStringLiteral(";");
const QString styleDarkGreyBlock =
    QStringLiteral("background-color:") + colorToRgbText(colorDarkGrey) +
    QStringLiteral(";        border:0px;color:") + colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleTextGrey =
    QStringLiteral("color:") + colorToRgbText(colorGrey) + QStringLiteral(";");
const QString styleTextLime =
    QStringLiteral("color:") + colorToRgbText(colorLime) + QStringLiteral(";");
const QString styleTransparent = QStringLiteral("background-color:rgba(255,255,255,0);border:0;");
const QString styleRedOnClear = QStringLiteral("border:0px;       color:") +
                                colorToRgbText(colorRed) +
                                QStringLiteral(";background-color:rgba(0,0,0,0);");
const QString styleRedOnGrey = QStringLiteral("border:0px;       color:") +
                               colorToRgbText(colorRed) + QStringLiteral(";background-color:") +
                               colorToRgbText(colorGrey) + QStringLiteral(";");
const QString styleOrangeBlock = QStringLiteral("background-color:") + colorToRgbText(colorOrange) +
                                 QStringLiteral(";         border:0px;color:") +
                                 colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleTextOrange =
    QStringLiteral("color:") + colorToRgbText(colorOrange) + QStringLiteral(";");
const QString styleBackgroundWhite =
    QStringLiteral("background-color:") + colorToRgbText(kSheetWhite) + QStringLiteral(";");
const QString styleLightBoxWhiteFrame = QStringLiteral("background-color:") +
                                        colorToRgbText(colorLight) +
                                        QStringLiteral(";border: 3px solid rgb(255,255,255);");
const QString styleTextWhite =
    QStringLiteral("color:") + colorToRgbText(kSheetWhite) + QStringLiteral(";");
const QString styleBackgroundLight =
    QStringLiteral("background-color:") + colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleLightBlockBlue = QStringLiteral("background-color:") +
                                    colorToRgbText(colorLight) +
                                    QStringLiteral(";          border:0px;color:") +
                                    colorToRgbText(colorBlue) + QStringLiteral(";");
const QString styleLightBlock = QStringLiteral("background-color:") + colorToRgbText(colorLight) +
                                QStringLiteral(";        border:0px;color:") +
                                colorToRgbText(colorDark) + QStringLiteral(";");
const QString styleLightBlockLime =
    QStringLiteral("background-color:") + colorToRgbText(colorLight) +
    QStringLiteral(";         border:0px;color:") + colorToRgbText(colorLime) + QStringLiteral(";");
const QString styleTextLight =
    QStringLiteral("color:") + colorToRgbText(colorLight) + QStringLiteral(";");
const QString styleButtonVeil = QStringLiteral(
    "QPushButton{border:0px;background-color:rgba(255,255,255,0.85);outline: none;}        "
    "QPushButton::hover{background-color:rgba(255,255,255,0.85);}");
const QString styleButtonDark =
    QStringLiteral("QPushButton{border:0px;        color:") + colorToRgbText(colorLight) +
    QStringLiteral(";background-color:") + colorToRgbText(colorDark) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(colorDarkGrey) + QStringLiteral(";}");
const QString styleButtonBlue =
    QStringLiteral("QPushButton{border:0px;         color:") + colorToRgbText(colorLight) +
    QStringLiteral(";background-color:") + colorToRgbText(colorBlue) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleButtonRed =
    QStringLiteral("QPushButton{border:0px;         color:") + colorToRgbText(colorLight) +
    QStringLiteral(";background-color:") + colorToRgbText(colorRed) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleButtonLime =
    QStringLiteral("QPushButton{border:0px;        color:") + colorToRgbText(colorLight) +
    QStringLiteral(";background-color:") + colorToRgbText(colorLime) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleButtonInactive =
    QStringLiteral("QPushButton{border:0px;         color:") + colorToRgbText(colorGrey) +
    QStringLiteral(";background-color:") + colorToRgbText(colorLightGrey) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleButtonLimeOutline =
    QStringLiteral("QPushButton{border:1px solid ") + colorToRgbText(colorLime) +
    QStringLiteral(";         color:") + colorToRgbText(colorDark) +
    QStringLiteral(";background-color:") + colorToRgbaText(colorLightGrey) +
    QStringLiteral(";outline: none;}");
const QString styleButtonLimeSelected =
    QStringLiteral("QPushButton{border:1px solid ") + colorToRgbText(colorLime) +
    QStringLiteral(";         color:") + colorToRgbText(colorDark) +
    QStringLiteral(";background-color:") + colorToRgbText(colorPaleLime) + QStringLiteral(";}");
const QString styleButtonLightRounded =
    QStringLiteral("QPushButton{background-color:") + colorToRgbText(colorLight) +
    QStringLiteral(";        border: 1px solid ") + colorToRgbText(colorLightGrey) +
    QStringLiteral(
        ";border-radius: 3px;outline: "
        "none;}QPushButton::hover{background-color:rgb(255,255,255);}");
const QString styleButtonLink =
    QStringLiteral("QPushButton{border:0px;background-color:rgba(0,0,0,0);color:") +
    colorToRgbText(colorBlue) +
    QStringLiteral(
        ";Text-align:left;outline: none;}        "
        "QPushButton::hover{background-color:rgba(0,0,0,0);}");
const QString styleButtonLight =
    QStringLiteral("QPushButton{border:0px;        color:") + colorToRgbText(colorDark) +
    QStringLiteral(";background-color:") + colorToRgbText(colorLight) +
    QStringLiteral(";outline: none;}QPushButton::hover{background-color:") +
    colorToRgbText(kSheetWhite) + QStringLiteral(";}");
const QString styleButtonRound = QStringLiteral(
    "QPushButton{border-radius: 86px;outline: none;}QPushButton:pressed{border-radius: 86px;}");
const QString styleTabLightGrey = QStringLiteral("QPushButton{background-color:") +
                                  colorToRgbText(colorLightGrey) +
                                  QStringLiteral(";border-radius: 10px;}");
const QString styleTabPaleBlue = QStringLiteral("QPushButton{background-color:") +
                                 colorToRgbText(colorPaleBlue) +
                                 QStringLiteral(";border-radius: 10px;}");
const QString styleTabLime = QStringLiteral("QPushButton{color:") + colorToRgbText(colorLight) +
                             QStringLiteral(";background-color:") + colorToRgbText(colorLime) +
                             QStringLiteral(";border-radius: 10px;}");
const QString styleButtonShare =
    QStringLiteral(
        "QPushButton{padding-left:26px;text-align: left;border-style:solid;border-color:") +
    colorToRgbText(colorLightGrey) + QStringLiteral(";border-width:1px;color:") +
    colorToRgbText(colorDark) + QStringLiteral(";outline: none;}");
const QString styleComboDark =
    QStringLiteral("QComboBox{border: 1px solid ") + colorToRgbText(colorDark) +
    QStringLiteral(
        ";        background-color:#FFF;padding-left: 10px;        selection-background-color:") +
    colorToRgbText(colorLight) + QStringLiteral(";        color:") + colorToRgbText(colorDark) +
    QStringLiteral(
        ";}        QComboBox::drop-down {width:30px;subcontrol-origin: "
        "padding;subcontrol-position: top right;border-left-width: 1px;border-left-color: "
        "#FFF;border-left-style: solid;}        QComboBox::down-arrow {image: "
        "url(:/src/arrowDown.png)}        QComboBox QAbstractItemView{background-color:#FFF;}");
const QString styleComboLime =
    QStringLiteral("QComboBox{border: 2px solid ") + colorToRgbText(colorLime) +
    QStringLiteral(
        ";        background-color:#FFF;padding-left: 10px;        selection-background-color:") +
    colorToRgbText(colorLight) + QStringLiteral(";        color:") + colorToRgbText(colorDark) +
    QStringLiteral(
        ";}        QComboBox::drop-down {width:30px;subcontrol-origin: "
        "padding;subcontrol-position: top right;border-left-width: 1px;border-left-color: "
        "#FFF;border-left-style: solid;}        QComboBox::down-arrow {image: "
        "url(:/src/arrow.png)}        QComboBox QAbstractItemView{background-color:#FFF;}");
const QString styleEditNormal =
    QStringLiteral("QLineEdit{border:1px solid ") + colorToRgbText(colorDark) +
    QStringLiteral(";background:white;color:") + colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleEditError =
    QStringLiteral("QLineEdit{border:1px solid ") + colorToRgbText(colorRed) +
    QStringLiteral(";background:white;color:") + colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleEditLime =
    QStringLiteral("QLineEdit{border:1px solid ") + colorToRgbText(colorLime) +
    QStringLiteral(";background:white;color:") + colorToRgbText(colorDark) + QStringLiteral(";}");
const QString styleFrameDark =
    QStringLiteral("QFrame{color:") + colorToRgbText(colorDark) +
    QStringLiteral(";border:1px solid ") + colorToRgbText(colorDarkGrey) +
    QStringLiteral("; background-color:") + colorToRgbText(kSheetWhite) + QStringLiteral(";}");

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
