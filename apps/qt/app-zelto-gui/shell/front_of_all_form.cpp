/*
 * Builds the overlay's widget tree on a container resized to 1000 x 680 and returns pointers to
 * its parts. Four layers are made on the container first, then the buttons, labels, loader and bar
 * inside the top layer, and last the fonts, style sheets and bar colours. Creation order sets the
 * stacking, because a Qt child made later lies above its earlier siblings, so moving a formChild
 * call can change what is visible or clickable. Texts set here such as "..." and "." are
 * placeholders.
 */
#include "shell/front_of_all_form.h"

#include <QPixmap>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/loader.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"

namespace shell {
namespace {

using shell::formChild;

QPushButton* pointingButton(QWidget* parent, const char* name, QRect geometry) {
    auto* button = formChild<QPushButton>(parent, name, geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The glyph and the product picture: one fixed square.
QLabel* square(QWidget* parent, const char* name) {
    // 427 + 146 / 2 = 500, so the square is centred across the 1000 px form.
    auto* label = formChild<QLabel>(parent, name, {427, 210, 146, 146});
    label->setFixedSize(146, 146);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

FrontOfAllForm setUpFrontOfAllForm(QWidget* container) {
    if (container->objectName().isEmpty()) {
        container->setObjectName("FrontOfAll");
    }
    container->resize(1000, 680);
    // The form's placeholder family; every text gets its own font below.
    shell::setDesignFamily(container);

    FrontOfAllForm form;
    form.alpha = formChild<QWidget>(container, "ZONE_alpha", {0, 50, 1000, 580});
    form.background = formChild<QFrame>(container, "ZONE_background", {0, 0, 1000, 680});
    form.encapsuler = formChild<QWidget>(container, "ZONE_encapsuler", {0, 0, 1000, 680});
    form.zone = formChild<QWidget>(container, "ZONE_frontOfAll", {0, 0, 1000, 680});

    QWidget* zone = form.zone;
    // Made before its siblings in the zone so that it lies beneath them: clicks on the cross or
    // the action button reach those, and the rest of this area catches the others.
    form.noInteract = pointingButton(zone, "BUTTON_noInteract", {0, 50, 1000, 580});
    form.cross = pointingButton(zone, "BUTTON_X_frontOfAll", {970, 0, 30, 30});
    form.cross->setFixedSize(30, 30);
    // A private-use code point, which shows as a glyph only in the icon font applied further down.
    form.cross->setText(QString(QChar(0xE039)));

    form.loader = formChild<Loader>(zone, "LOADER_frontOfAll", {0, 270, 1000, 80});
    form.loader->setInteractive(false);
    form.loader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.loader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    form.logo = square(zone, "LOGO_frontOfAll");
    form.logo->setTextFormat(Qt::RichText);
    // Rich text makes the label decode the entity into one icon character; as plain text its
    // letters would show.
    form.logo->setText("&#xe01f;");

    form.picture = square(zone, "PICT_frontOfAll");
    form.picture->setPixmap(QPixmap(":/src/logoZelto.png"));
    // Stretches the pixmap to the 146 x 146 label without keeping its proportions.
    form.picture->setScaledContents(true);

    form.message = formChild<QLabel>(zone, "TXT_frontOfAll", {205, 370, 591, 71});
    form.message->setTextFormat(Qt::RichText);
    form.message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    form.message->setWordWrap(true);
    form.message->setText("...<br>...");

    // Lies over the lower part of the message, which spans y 370 to 440.
    form.percentage = formChild<QLabel>(zone, "TXT_frontOfAll_pourc", {271, 405, 461, 20});
    form.percentage->setAlignment(Qt::AlignCenter);
    form.percentage->setText("...");

    form.bar = formChild<ProgressBar>(zone, "HLOADER_frontOfAll", {50, 400, 901, 5});
    form.bar->setFrameShape(QFrame::NoFrame);

    form.action = pointingButton(zone, "BUTTON_continue", {310, 440, 381, 51});
    form.action->setText(".");

    // The square overlaps the loader's band. Raising the picture second puts it above the glyph
    // when both are visible.
    form.logo->raise();
    form.picture->raise();

    AppFonts* fonts = AppFonts::instance();
    AppFonts::applyFont(form.message, fonts->regular(), 14);
    AppFonts::applyFont(form.percentage, fonts->regular(), 10);
    AppFonts::applyFont(form.action, fonts->regular(), 20);
    AppFonts::applyFont(form.logo, fonts->icons(), 90);
    AppFonts::applyFont(form.cross, fonts->icons(), 15);

    form.message->setStyleSheet(styleTextDark);
    form.cross->setStyleSheet(styleButtonLime);
    form.logo->setStyleSheet(styleTextLime);
    form.action->setStyleSheet(styleButtonLime);
    form.noInteract->setStyleSheet(styleButtonLink);
    form.percentage->setStyleSheet(styleTextDark);
    form.alpha->setStyleSheet(styleBackgroundVeil);

    form.bar->setBackgroundColor(colorPaleBlue);
    form.bar->fitToWidget(colorBlue);
    form.bar->setDirection("Center");
    form.percentage->hide();
    return form;
}

}  // namespace shell
