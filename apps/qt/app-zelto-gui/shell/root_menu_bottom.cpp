/*
 * Builds the bottom bar's widgets once at fixed positions, then changes their texts, glyph and
 * styles through the pointers kept in Form. Pointer entries arrive as object names in
 * hoverChanged, which first asks whether entries count at present, then drops repeats, then tells
 * the main window to open or close its hardware panel or location tooltip, and records the entry
 * last. The order matters because closing looks at the element recorded before this one.
 */
#include "shell/root_menu_bottom.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "account/globe_window.h"
#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "shell/display_helpers.h"
#include "shell/form_child.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

namespace shell {

QString networkGlyph(int networkType) {
    switch (networkType) {
        case 2000:
            return QString(QChar(0xE069));
        case 2001:
            return QString(QChar(0xE022));
        case 2003:
            return QString(QChar(0xE009));
        case 2010:
            return QString(QChar(0xE045));
        default:
            return {};
    }
}

}  // namespace shell

namespace {

using shell::AppFonts;

// Both must equal the object names buildForm writes as literals; after renaming one side alone,
// entries on that button would fall into hoverChanged's closing branch.
const QString kNetworkButtonName = QStringLiteral("LOGO_menuBottom_infos");
const QString kLocationButtonName = QStringLiteral("BUTTON_menuBottom_coos");

QLabel* bottomBarLabel(QWidget* parent, const char* name, QRect geometry, int pixelSize,
                       Qt::Alignment alignment) {
    auto* label = shell::formChild<QLabel>(parent, name, geometry);
    AppFonts::applyFont(label, AppFonts::instance()->regular(), pixelSize);
    // QLabel would otherwise guess the format, and a provider name or address that looks like
    // markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setStyleSheet(shell::styleTextDark);
    return label;
}

QFrame* bottomBarLine(QWidget* parent, const char* name, QRect geometry, QFrame::Shape shape) {
    auto* frame = shell::formChild<QFrame>(parent, name, geometry);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

}  // namespace

// Plain pointers, null until the constructor runs buildForm; the setters use them without a check
// and rely on that.
struct RootMenuBottom::Form {
    QWidget* bar = nullptr;
    QLabel* network = nullptr;
    QLabel* hardware = nullptr;
    QLabel* address = nullptr;
    QLabel* source = nullptr;
    SVG* placemark = nullptr;
    QPushButton* locationButton = nullptr;
    QPushButton* networkButton = nullptr;
};

RootMenuBottom::RootMenuBottom(QWidget* parent, app::MainWindow* mainWindow,
                               app::ApplicationController* controller)
    : WindowBar(parent, mainWindow, controller, "RootMenuBottom", 50),
      form_(std::make_unique<Form>()) {
    buildForm();
}

// Defaulted here because unique_ptr can delete Form only where the struct is complete.
RootMenuBottom::~RootMenuBottom() = default;

void RootMenuBottom::buildForm() {
    Form& f = *form_;
    f.bar = shell::formChild<QWidget>(this, "ZONE_menuBottom", {0, 0, 1000, 50});
    f.bar->setFixedHeight(50);
    f.bar->setAutoFillBackground(true);

    auto* infos = shell::formChild<QWidget>(f.bar, "ZONE_menuBottom_infos", {0, 0, 270, 50});
    f.network = bottomBarLabel(infos, "TXT_menuBottom_infos_net", {79, 0, 191, 20}, 9,
                               Qt::AlignLeft | Qt::AlignBottom);
    f.network->setWordWrap(false);
    f.hardware = bottomBarLabel(infos, "TXT_menuBottom_infos_hard", {79, 20, 191, 30}, 9,
                                Qt::AlignLeft | Qt::AlignTop);
    f.hardware->setWordWrap(false);
    bottomBarLine(infos, "LINE_left", {60, 10, 1, 30}, QFrame::VLine)
        ->setStyleSheet(shell::styleTextWhite);

    auto* location = shell::formChild<QWidget>(f.bar, "ZONE_menuBottom_coos", {270, 0, 730, 50});
    location->setStyleSheet(shell::styleBackgroundWhite);
    f.placemark = shell::formChild<SVG>(location, "PICT_menuBottom_placemarker", {20, 5, 25, 25});
    f.address = bottomBarLabel(location, "TXT_menuBottom_coos", {55, 0, 670, 50}, 12,
                               Qt::AlignLeft | Qt::AlignVCenter);
    f.address->setWordWrap(true);
    f.source = shell::formChild<QLabel>(location, "TXT_menuBottom_coos_method", {10, 30, 41, 17});
    AppFonts::applyFont(f.source, AppFonts::instance()->regular(), 9);
    f.source->setAlignment(Qt::AlignCenter);
    f.source->setStyleSheet(shell::styleTextDark);
    // Until the first setLocationInfo, locationSource returns these dots.
    f.source->setText("...");

    QFrame* top = bottomBarLine(this, "LINE_top", {0, 0, 1000, 3}, QFrame::HLine);
    top->setLineWidth(2);
    top->setStyleSheet(shell::styleTextLime);

    // A child of the bar itself, so x counts from the bar's edge: 270 to 330 covers the placemark
    // (290 to 314) and the source label (280 to 320) of the zone that starts at 270.
    f.locationButton =
        shell::formChild<QPushButton>(this, "BUTTON_menuBottom_coos", {270, 0, 61, 50});
    f.locationButton->setCursor(Qt::ArrowCursor);
    f.locationButton->setStyleSheet(shell::styleButtonLink);

    f.networkButton = shell::formChild<QPushButton>(this, "LOGO_menuBottom_infos", {0, 0, 61, 50});
    f.networkButton->setCursor(Qt::ArrowCursor);
    AppFonts::applyFont(f.networkButton, AppFonts::instance()->icons(), 26);
    f.networkButton->setText(shell::networkGlyph(2000));
    f.networkButton->setStyleSheet(shell::styleButtonLime);

    f.placemark->load("placemark", {}, {}, true);
    // The buttons overlap the bar as its siblings and must lie above it to receive the pointer.
    f.locationButton->raise();
    f.networkButton->raise();
    // There is no location to explain yet; setLocationInfo shows the button.
    f.locationButton->hide();
}

// The technology is not shown.
void RootMenuBottom::setNetworkInfo(int networkType, const QString& provider,
                                    const QString& /*technology*/) {
    const QString glyph = shell::networkGlyph(networkType);
    // An empty glyph would blank the button; with type 2002 the old glyph stays while the provider
    // text below still changes.
    if (!glyph.isEmpty()) {
        form_->networkButton->setText(glyph);
    }
    form_->network->setText(provider);
}

void RootMenuBottom::setHardwareInfo(const QString& os, const QString& osVersion,
                                     const QString& kernel, const QString& hashtag) {
    const QString separator = hashtag.isEmpty() ? QString() : QStringLiteral(" : ");
    // The line break relies on the label's plain text format; rich text would fold it into a
    // space.
    form_->hardware->setText(hashtag + separator + shell::osDisplayName(os, osVersion) + "\n" +
                             kernel);
}

void RootMenuBottom::setLocationInfo(const QString& address, const QString& source) {
    shell::setElidedLabelText(form_->address, address, 2.5f, 1);
    form_->source->setText(source);
    form_->locationButton->show();
}

QString RootMenuBottom::locationSource() const {
    return form_->source->text();
}

// Changes the look and the flag alone: whether entries are ignored is asked of the controller in
// ignoresEntries, not of testRunning_.
void RootMenuBottom::setTestRunning(bool running) {
    testRunning_ = running;
    form_->networkButton->setStyleSheet(
        running
            ? shell::styleTransparent + "Text-align:left;margin-left:15px;" + shell::styleTextDark
            : shell::styleButtonLime);
}

// Returning true without a main window is what lets hoverChanged use mainWindow_ unchecked. A
// missing controller counts as no running test.
bool RootMenuBottom::ignoresEntries() const {
    if (mainWindow_ == nullptr || (controller_ != nullptr && controller_->testsActive())) {
        return true;
    }
    const QWidget* overlay = mainWindow_->form().frontOfAll;
    // isHidden reports the overlay's own hidden state, whereas isVisible would also be false while
    // a parent is not shown.
    return (overlay != nullptr && !overlay->isHidden()) || app::windowObjects().globeWindow;
}

bool RootMenuBottom::serverChoiceOpen() const {
    const PageSpeedTest* speedPage = app::windowObjects().speedPage;
    return speedPage != nullptr && speedPage->serversList;
}

void RootMenuBottom::hoverChanged(const QString& name) {
    const QDateTime now = currentTime();
    if (ignoresEntries() || isHoverRepeat(name, now)) {
        return;
    }
    if (name == kNetworkButtonName) {
        mainWindow_->swapHardwareInfo(true, false);
    } else if (name == kLocationButtonName) {
        // The tooltip would cover the server list's choice.
        if (serverChoiceOpen()) {
            // Leaves before rememberHover, so this entry is not recorded.
            return;
        }
        mainWindow_->swapCoosTooltip(true, false);
    } else {
        // The second argument is true when the pointer comes from the button that opened the
        // panel; lastHoverName_ still holds the previous element here.
        mainWindow_->swapHardwareInfo(false, lastHoverName_ == kNetworkButtonName);
        mainWindow_->swapCoosTooltip(false, lastHoverName_ == kLocationButtonName);
    }
    rememberHover(name, now);
}
