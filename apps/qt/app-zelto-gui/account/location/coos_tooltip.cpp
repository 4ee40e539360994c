/*
 * Fills, places and drives the location source card. translate() is the single layout step: it
 * picks the texts from source_, measures how tall the content is, and derives from that height the
 * positions of the card, its button and the surrounding zone. The constructor, setSource() and the
 * main window's language signal all go through it. The hover buttons are given this object and a
 * name each, and mouseEnter() and mouseClick() tell the areas apart by that name. The main window
 * may be null; the card then keeps a default bar position and opens or closes nothing.
 */
#include "account/location/coos_tooltip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "app/window/main_window.h"
#include "pages/page_speed_test.h"
#include "shell/display_helpers.h"
#include "shell/hover_sensitive_button.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"
#include "shell/translated_key.h"

namespace {

// Where the bottom bar starts when there is no window to ask.
constexpr int kBottomBarY = 630;
// The content may run to this many label widths before it is cut.
constexpr float kContentWidthFactor = 3.5F;

}  // namespace

CoosTooltip::CoosTooltip(QWidget* zone, app::MainWindow* mainWindow)
    : QWidgetWithMouse(zone),
      form_(std::make_unique<Ui_CoosTooltip>()),
      mainWindow_(mainWindow),
      zone_(zone) {
    Ui_CoosTooltip& ui = *form_;
    ui.setupUi(this);

    const shell::AppFonts& fonts = *shell::AppFonts::instance();
    shell::AppFonts::applyFont(ui.BUTTON_coostooltip_change, fonts.regular(), 0);
    shell::AppFonts::applyFont(ui.TXT_coostooltip_title, fonts.bold(), 0);
    shell::AppFonts::applyFont(ui.TXT_coostooltip_content, fonts.regular(), 0);

    ui.BUTTON_coostooltip_change_outer->setStyleSheet(shell::styleBackgroundLight +
                                                      shell::styleBorderBlue);
    ui.BUTTON_coostooltip_change->setStyleSheet(shell::styleButtonLime);

    // These strings are the ones mouseEnter() and mouseClick() compare against, so a renamed
    // button has to change in both places.
    ui.BUTTON_coostooltip_outer->setHoverTarget(this, QStringLiteral("BUTTON_coostooltip_outer"));
    ui.BUTTON_coostooltip_change->setHoverTarget(this, QStringLiteral("BUTTON_coostooltip_change"));
    ui.BUTTON_coostooltip_change_outer->setHoverTarget(
        this, QStringLiteral("BUTTON_coostooltip_change_outer"));

    ui.PICT_coostooltip_placemarker->load(QStringLiteral("placemark"), {}, {}, true);
    ui.TXT_coostooltip_title->setStyleSheet(shell::styleTextDark);
    ui.TXT_coostooltip_content->setStyleSheet(shell::styleTextDark);

    ui.BUTTON_coostooltip_outer->lower();
    ui.BUTTON_coostooltip_change->raise();

    // source_ is still empty here, so the first layout shows the GPS text until setSource() is
    // called.
    translate();
    if (mainWindow_ != nullptr) {
        connect(mainWindow_, &app::MainWindow::updateLanguage, this, &CoosTooltip::translate);
    }
}

CoosTooltip::~CoosTooltip() = default;

void CoosTooltip::setSource(const QString& source) {
    source_ = source;
    translate();
}

// The label's width must be final before this call, since it decides where lines break. Its height
// does not cap the result: the bounding rectangle grows past the given room when the wrapped text
// needs more.
int CoosTooltip::setTextAndMeasure(QLabel* label, const QString& text) {
    label->setText(text);
    const QRect room(0, 0, label->width(), label->height());
    return QFontMetrics(label->font())
        .boundingRect(room, static_cast<int>(label->alignment()) | Qt::TextWordWrap, text)
        .height();
}

void CoosTooltip::translate() {
    Ui_CoosTooltip& ui = *form_;
    ui.TXT_coostooltip_title->setText(
        shell::translatedKey(mainWindow_, QStringLiteral("CoosTooltipTitle")));

    // The GPS text is the fallback, so an empty or unknown source still gets a valid key.
    QString key = QStringLiteral("CoosTooltipContentGPS");
    if (source_ == QStringLiteral("GeoIp")) {
        key = QStringLiteral("CoosTooltipContentGeoip");
    } else if (source_ == QStringLiteral("Human")) {
        key = QStringLiteral("CoosTooltipContentUser");
    }
    const QString content = shell::translatedKey(mainWindow_, key);
    // The height is taken from the whole text before it may be cut, so h leaves room for at least
    // the text as measured here.
    const int h = setTextAndMeasure(ui.TXT_coostooltip_content, content);
    shell::setElidedLabelText(ui.TXT_coostooltip_content, content, kContentWidthFactor, 1);

    const int barY = mainWindow_ != nullptr && mainWindow_->form().rootMenuBottom != nullptr
                         ? mainWindow_->form().rootMenuBottom->y()
                         : kBottomBarY;
    if (zone_ != nullptr) {
        // The zone starts as far above the bar as the card is tall. With barY 630 and h 60 it
        // starts at y 395, and the card of height 235 ends at 630.
        zone_->setGeometry(zone_->x(), barY - 175 - h, 450, 25 * (h + 6));
    }
    setGeometry(0, 0, 450, h + 175);
    // The gaps stay constant because h is added to every lower edge. With h 60 the content spans
    // 85 to 145, the button starts at 160, and the card body ends at 225, 10 above the widget's
    // bottom.
    ui.BUTTON_coostooltip_change_outer->setGeometry(25, 25, 400, h + 140);
    ui.PICT_coostooltip_placemarker->move(40, 40);
    ui.TXT_coostooltip_title->move(ui.TXT_coostooltip_title->x(), 45);
    ui.TXT_coostooltip_content->setGeometry(ui.TXT_coostooltip_content->x(), 85,
                                            ui.TXT_coostooltip_content->width(), h);
    ui.BUTTON_coostooltip_change->move(40, h + 100);
    ui.BUTTON_coostooltip_outer->setGeometry(0, 0, 450, 174);
    setElidedButtonText(ui.BUTTON_coostooltip_change,
                        shell::translatedKey(mainWindow_, QStringLiteral("BCoosTooltipModify")),
                        1.0F);
}

// A repeated enter of the same area is ignored, so styles and cursor change only when the pointer
// moves from one area to another.
void CoosTooltip::mouseEnter(QString name) {
    if (name == lastHovered_) {
        return;
    }
    Ui_CoosTooltip& ui = *form_;
    if (name == QStringLiteral("BUTTON_coostooltip_outer")) {
        // Leaving the card for its margin closes the tooltip.
        if (mainWindow_ != nullptr) {
            mainWindow_->swapCoosTooltip(false, true);
        }
    } else if (name == QStringLiteral("BUTTON_coostooltip_change_outer")) {
        ui.BUTTON_coostooltip_change->setStyleSheet(shell::styleLimeBlock);
        QApplication::restoreOverrideCursor();
    } else if (name == QStringLiteral("BUTTON_coostooltip_change")) {
        ui.BUTTON_coostooltip_change->setStyleSheet(shell::styleDarkBlock);
        // Override cursors form a stack in Qt: the earlier entry is popped before the hand is
        // pushed, so repeated visits do not pile up. Popping an empty stack does nothing.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    }
    lastHovered_ = name;
}

// Nothing to undo here: entering the neighbouring area resets the button's look and cursor.
void CoosTooltip::mouseLeave(QString) {}

void CoosTooltip::mouseClick(QString name) {
    if (name != QStringLiteral("BUTTON_coostooltip_change")) {
        return;
    }
    if (mainWindow_ != nullptr) {
        mainWindow_->showMapTooltip(0, 0, QString(), false);
        mainWindow_->openCoosChoice(true);
    }
    // Undoes what mouseEnter() did for the button. lastHovered_ keeps the button's name, so the
    // hand and dark style come back only after another area has been entered.
    QApplication::restoreOverrideCursor();
    form_->BUTTON_coostooltip_change->setStyleSheet(shell::styleLimeBlock);
}
