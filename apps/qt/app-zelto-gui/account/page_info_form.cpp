/*
 * Builds the about page's children at fixed coordinates, with helpers for a button, a picture over
 * a button and a zone filled by a picture label. Later siblings stack above earlier ones, so each
 * social picture is made after its button and ZONE_contract comes last, over the controls of the
 * about state. The children of ZONE_contract are placed relative to it and are shown and hidden
 * with it.
 */
#include "account/page_info_form.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "shell/design_font.h"
#include "shell/form_child.h"

namespace {

QPushButton* infoButton(QWidget* parent, const char* name, QRect geometry, const QString& text) {
    auto* button = shell::formChild<QPushButton>(parent, name, geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(text);
    return button;
}

// A 35 x 35 picture one pixel inside its 37 x 37 button.
QLabel* socialPicture(QWidget* page, const char* name, QRect geometry, const char* resource) {
    auto* picture = shell::formChild<QLabel>(page, name, geometry);
    // The pictures are drawn at twice the size, so they stay sharp on a
    // high-density screen; shown at the label's size, not scaled.
    QPixmap pixmap(QString::fromLatin1(resource));
    // A resource that fails to load gives a null pixmap of width 0, which would make the ratio 0.
    if (!pixmap.isNull()) {
        // A picture 70 pixels wide in a label 35 wide gets the ratio 70 / 35 = 2 and so takes up
        // 35 logical pixels.
        pixmap.setDevicePixelRatio(qreal(pixmap.width()) / geometry.width());
    }
    picture->setPixmap(pixmap);
    picture->setScaledContents(false);
    picture->setTextInteractionFlags(Qt::NoTextInteraction);
    return picture;
}

// Where the web-view window stands, with the label for its still picture.
QWidget* webViewMark(QWidget* parent, const char* name, QRect geometry, const char* pictureName,
                     QLabel** picture) {
    // The label is a child of the zone, so it starts at (0, 0): a zone of 901 x 391 gets a label
    // of {0, 0, 901, 391}. No layout ties the two, so resizing the zone does not resize the label.
    auto* zone = shell::formChild<QWidget>(parent, name, geometry);
    zone->setAutoFillBackground(false);
    *picture =
        shell::formChild<QLabel>(zone, pictureName, {0, 0, geometry.width(), geometry.height()});
    return zone;
}

}  // namespace

void Ui_PageInfo::setupUi(QWidget* page) {
    if (page->objectName().isEmpty()) {
        page->setObjectName("PageInfo");
    }
    page->resize(1000, 550);
    page->setWindowTitle(QStringLiteral("Form"));
    shell::setDesignFamily(page);

    // Children are made bottom to top.
    const QString dot = QStringLiteral(".");
    ZONE_background = shell::formChild<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});
    BUTTON_yt = infoButton(page, "BUTTON_yt", {142, 44, 37, 37}, dot);
    BUTTON_tw = infoButton(page, "BUTTON_tw", {42, 44, 37, 37}, dot);
    BUTTON_fb = infoButton(page, "BUTTON_fb", {92, 44, 37, 37}, dot);
    WEB_view = webViewMark(page, "WEB_view", {40, 100, 901, 391}, "PICT_webView", &PICT_webView);
    PICT_tw = socialPicture(page, "PICT_tw", {43, 45, 35, 35}, ":/src/tweeter.png");
    PICT_fb = socialPicture(page, "PICT_fb", {93, 45, 35, 35}, ":/src/facebook.png");
    PICT_yt = socialPicture(page, "PICT_yt", {143, 45, 35, 35}, ":/src/yt.png");
    BUTTON_contract =
        shell::formButton(page, "BUTTON_contract", {40, 497, 901, 41}, shell::designFont(14), dot);

    ZONE_contract = shell::formChild<QWidget>(page, "ZONE_contract", {10, 10, 981, 541});
    WEB_view_contract = webViewMark(ZONE_contract, "WEB_view_contract", {0, 30, 981, 501},
                                    "PICT_webView_contract", &PICT_webView_contract);
    // The title covers rows 0 to 30 and the web mark starts at row 30; the title is made later and
    // so lies on top in the shared row.
    TXT_title_contract = shell::formChild<QLabel>(ZONE_contract, "TXT_title_contract",
                                                  {0, 0, 951, 31}, shell::designFont(15));
    TXT_title_contract->setText(QStringLiteral("..."));
    TXT_title_contract->setIndent(15);
    TXT_title_contract->setTextInteractionFlags(Qt::NoTextInteraction);
    // Shares column 950 with the title, which is 951 wide; being made after it, the button takes
    // the clicks there.
    BUTTON_close = shell::formButton(ZONE_contract, "BUTTON_close", {950, 0, 30, 31},
                                     shell::designFont(15, {.bold = true}), QChar(0xe039));
}
