/*
 * Runs the page where the user chooses between the automatic location and a point of their own, by
 * mode button, marker drag or double press. automatic_ holds the mode, the chosen pair the user's
 * point, and the initial pair the point to return to. A drag runs through two flags: dragging_
 * announces a move with the button held, and markerDropped_ is false while the marker is lifted.
 * setMarker() and recenter() redraw from this state. releaseValid() hands the choice to the engine
 * and the settings, and closing deletes the page.
 */
#include "account/location/page_coos_choice.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "account/location/coos_view.h"
#include "account/location/placemark.h"
#include "account/map/map.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/built_in_settings.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "pages/page_speed_test.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

// Two presses closer than this make a double press.
constexpr qint64 kDoublePressMs = 300;
// The first view: this far around the initial point, which the scale limit
// turns into the closest view.
constexpr double kInitialHalfSpan = 0.0001;

}  // namespace

PageCoosChoice::PageCoosChoice(QWidget* parent, app::MainWindow* mainWindow,
                               app::ApplicationController* controller)
    : QWidget(parent),
      form_(std::make_unique<Ui_PageCoosChoice>()),
      mainWindow_(mainWindow),
      controller_(controller) {
    Ui_PageCoosChoice& ui = *form_;
    ui.setupUi(this);
    ui.BUTTON_swap_back->hide();

    const shell::AppFonts& fonts = *shell::AppFonts::instance();
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.TXT_address), static_cast<QWidget*>(ui.TXT_mode_title),
          static_cast<QWidget*>(ui.TXT_mode), static_cast<QWidget*>(ui.BUTTON_auto),
          static_cast<QWidget*>(ui.BUTTON_valid), static_cast<QWidget*>(ui.BUTTON_manual)}) {
        shell::AppFonts::applyFont(widget, fonts.regular(), 0);
    }
    shell::AppFonts::applyFont(ui.TXT_copyright, fonts.light(), 0);

    ui.TXT_mode_title->setStyleSheet(shell::styleTextGrey);
    ui.TXT_copyright->setStyleSheet(shell::styleBackgroundVeil);
    ui.TXT_address->setStyleSheet(shell::styleTextBlue);
    ui.BUTTON_valid->setStyleSheet(shell::styleButtonBlue);
    ui.BUTTON_background->setStyleSheet(shell::styleButtonVeil);
    ui.MAP_google->setStyleSheet(shell::styleTransparent);
    ui.ZONE_content->setStyleSheet(shell::styleBackgroundLight);
    ui.TXT_mode->setStyleSheet(shell::styleTextRed);

    // A fresh tile cache at every opening.
    const QString cacheFolder = app::AppPaths::instance().dataDir() + QStringLiteral("cacheDirMap");
    // The folder is emptied before the cache object is pointed at it, so no files vanish under a
    // cache in use.
    QDir(cacheFolder).removeRecursively();
    diskCache_ = new QNetworkDiskCache(this);
    diskCache_->setCacheDirectory(cacheFolder);
    networkManager_ = new QNetworkAccessManager(this);
    networkManager_->setCache(diskCache_);
    // Comes before the tile layer is added, so that its requests find this manager and its cache.
    QGV::setNetworkManager(networkManager_);

    tileLayer_ = ui.MAP_google->addItem(std::make_unique<QGVLayerOSM>(tileUrlTemplate()));
    // The limits have to stand before the first cameraTo() below, whose tiny rectangle relies on
    // them to stop at a usable zoom.
    ui.MAP_google->setScaleLimits(1.0 / 30000, 2.5);
    ui.TXT_copyright->setText(app::built_in::mapAttribution());
    ui.MAP_google->addWidget(std::make_unique<QGVWidgetZoom>(mainWindow_));

    // Any other stored text, a missing value or a missing controller means manual mode.
    automatic_ = storedValue("autoGeo") == QStringLiteral("true");
    // Kept apart from automatic_, which changes with every mode switch, because toClose() needs
    // the mode the page was opened in.
    automaticAtOpen_ = automatic_;
    if (automatic_) {
        // Without an engine location the page opens on the automatic point.
        const std::optional<zelto::Location> location =
            controller_ != nullptr ? controller_->engineAccess().location() : std::nullopt;
        const QGV::GeoPos start =
            location ? QGV::GeoPos(location->latitude(), location->longitude()) : automaticPoint();
        initialLatitude_ = chosenLatitude_ = start.latitude();
        initialLongitude_ = chosenLongitude_ = start.longitude();
        if (controller_ != nullptr) {
            // Both points start out together, so the manual address starts as the automatic one;
            // applyMode(false) then has an address to show before the user's point is moved.
            controller_->webServices->setManualAddress(
                controller_->webServices->automaticAddress());
        }
    } else {
        chosenLatitude_ = initialLatitude_ = location::readCoordinate(storedValue("lat"));
        chosenLongitude_ = initialLongitude_ = location::readCoordinate(storedValue("lng"));
    }

    // Created before the map's signals are connected, since mapMouseMove() uses the layer without
    // a null check. Being added after the tiles, it is drawn over them.
    markerLayer_ = ui.MAP_google->addItem(std::make_unique<QGVLayer>());
    ui.MAP_google->cameraTo(
        QGVCameraActions(ui.MAP_google)
            .scaleTo(QGV::GeoRect(
                {initialLatitude_ - kInitialHalfSpan, initialLongitude_ - kInitialHalfSpan},
                {initialLatitude_ + kInitialHalfSpan, initialLongitude_ + kInitialHalfSpan})));
    ui.MAP_google->setMouseTracking(true);

    connect(ui.MAP_google, &QGVMap::stateChanged, this, &PageCoosChoice::mapStateChange);
    connect(ui.MAP_google, &QGVMap::mapMouseMove, this, &PageCoosChoice::mapMouseMove);
    connect(ui.BUTTON_auto, &QPushButton::clicked, this, &PageCoosChoice::releaseAuto);
    connect(ui.BUTTON_valid, &QPushButton::clicked, this, &PageCoosChoice::releaseValid);
    connect(ui.BUTTON_manual, &QPushButton::clicked, this, &PageCoosChoice::releaseManual);

    // The mode equals automatic_ here, so this only sets buttons and texts; the markers and the
    // view follow from the timers below.
    applyMode(automatic_);

    ui.TXT_mode_title->setText(translate("GeoModeTitle"));
    setElidedButtonText(ui.BUTTON_auto, translate("Auto"), 1.0F);
    setElidedButtonText(ui.BUTTON_valid, translate("Validate"), 1.0F);
    setElidedButtonText(ui.BUTTON_manual, translate("Manual"), 1.0F);

    // The markers come first and the view 50 ms later. Both timers are bound to the page, so they
    // do not fire once it has been deleted.
    QTimer::singleShot(200, this, &PageCoosChoice::setMarker);
    QTimer::singleShot(250, this, &PageCoosChoice::recenter);

    // clicked() passes the button's checked state, so toClose() receives false from here unless
    // the button is checkable.
    connect(ui.BUTTON_background, &QPushButton::clicked, this, &PageCoosChoice::toClose);

    ui.ZONE_frame->setStyleSheet(shell::styleOutlineBlue);
    // The frame is raised above everything, so it has to let the mouse through or it would block
    // the map and buttons beneath it.
    ui.ZONE_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui.ZONE_frame->raise();
    // The lifted marker sits at the pointer while dragging and would otherwise take the moves and
    // the release meant for the map.
    ui.PICT_markerBis->setAttribute(Qt::WA_TransparentForMouseEvents);
}

PageCoosChoice::~PageCoosChoice() = default;

// The tile layer replaces the three placeholders for each tile. This service's path expects the
// row, y, before the column, x.
QString PageCoosChoice::tileUrlTemplate() {
    return app::built_in::mapTileUrl() +
           QStringLiteral("/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/${z}/${y}/${x}");
}

QString PageCoosChoice::automaticMarkerUrl() {
    return app::built_in::siteUrl() + QStringLiteral("/img/winqt/placemarkIP.png");
}

// One missing coordinate is enough to make the point unknown. True also implies a controller,
// which automaticPoint() relies on when it dereferences the pointer.
bool PageCoosChoice::automaticKnown() const {
    return controller_ != nullptr &&
           controller_->webServices->automaticLatitude() !=
               app::WebServiceControllerApp::kNoCoordinate &&
           controller_->webServices->automaticLongitude() !=
               app::WebServiceControllerApp::kNoCoordinate;
}

// An unknown point comes back as a default GeoPos, which looks like a real one; callers for whom
// that matters ask automaticKnown() first, as releaseValid() does.
QGV::GeoPos PageCoosChoice::automaticPoint() const {
    if (!automaticKnown()) {
        return {};
    }
    return {controller_->webServices->automaticLatitude(),
            controller_->webServices->automaticLongitude()};
}

QString PageCoosChoice::translate(const char* key) const {
    return shell::translatedKey(mainWindow_, QString::fromUtf8(key));
}

QString PageCoosChoice::storedValue(const char* key) const {
    return controller_ != nullptr ? controller_->settingsStore->value(QString::fromUtf8(key))
                                  : QString();
}

void PageCoosChoice::store(const char* key, const QString& value) const {
    if (controller_ != nullptr) {
        controller_->settingsStore->setValue(QString::fromUtf8(key), value);
    }
}

// Shows the mode's buttons and address, and redraws markers and view only if the mode really
// changed. During a drag automatic_ has already been set to false, so the call then updates the
// texts without moving the map under the user's hand.
void PageCoosChoice::applyMode(bool automatic) {
    Ui_PageCoosChoice& ui = *form_;
    QString address;
    if (automatic) {
        ui.BUTTON_auto->setStyleSheet(shell::styleButtonLime);
        ui.BUTTON_manual->setStyleSheet(shell::styleButtonInactive);
        ui.TXT_mode->clear();
        address = controller_ != nullptr ? controller_->webServices->automaticAddress() : QString();
    } else {
        ui.BUTTON_auto->setStyleSheet(shell::styleButtonInactive);
        ui.BUTTON_manual->setStyleSheet(shell::styleButtonLime);
        ui.TXT_mode->setText(translate("ManualDescription"));
        address = controller_ != nullptr ? controller_->webServices->manualAddress() : QString();
        if (address.isEmpty()) {
            address = translate("WarningNoLocation");
        }
    }
    setAddress(address);
    // Compared before automatic_ is overwritten, and assigned before setMarker() and recenter(),
    // which both read it.
    const bool changed = automatic != automatic_;
    automatic_ = automatic;
    if (changed) {
        setMarker();
        recenter();
    }
}

// The button and the mode text are placed below the wrapped address, whatever its number of lines.
// With the label at y 100 and a text 40 high, the button goes to 155 and the mode text to 205.
void PageCoosChoice::setAddress(const QString& text) {
    Ui_PageCoosChoice& ui = *form_;
    ui.TXT_address->setText(text);
    const QRect room(0, 0, ui.TXT_address->width(), ui.TXT_address->height());
    const int height =
        QFontMetrics(ui.TXT_address->font())
            .boundingRect(room, static_cast<int>(ui.TXT_address->alignment()) | Qt::TextWordWrap,
                          text)
            .height();
    ui.BUTTON_valid->move(ui.BUTTON_valid->x(), ui.TXT_address->y() + height + 15);
    ui.TXT_mode->move(ui.TXT_mode->x(), ui.TXT_address->y() + height + 65);
}

// Rebuilds both markers from the current state instead of moving them, so any pointer to an
// earlier marker is invalid afterwards.
void PageCoosChoice::setMarker() {
    markerLayer_->deleteItems();

    auto automaticMarker = std::make_unique<QGVImage>();
    // The image keeps its pixel size and stays upright at any zoom or rotation. The anchor (12,
    // 35) is the bottom centre of the 25 by 35 image, so its tip marks the point.
    automaticMarker->setFlags(QGV::IgnoreScale | QGV::IgnoreAzimuth);
    automaticMarker->setGeometry(automaticPoint(), QSize(25, 35), QPoint(12, 35));
    automaticMarker->load(QUrl(automaticMarkerUrl()));

    auto userMarker =
        std::make_unique<Placemark>(QGV::GeoPos(chosenLatitude_, chosenLongitude_), nullptr);
    userMarker->attachToPage(form_->MAP_google, this);

    // The marker added last is drawn on top: the active one.
    if (automatic_) {
        markerLayer_->addItem(std::move(userMarker));
        markerLayer_->addItem(std::move(automaticMarker));
    } else {
        markerLayer_->addItem(std::move(automaticMarker));
        markerLayer_->addItem(std::move(userMarker));
    }
    QTimer::singleShot(200, this, &PageCoosChoice::refreshForMarkers);
}

void PageCoosChoice::refreshForMarkers() {
    form_->MAP_google->refreshMap();
    markerLayer_->update();
}

void PageCoosChoice::recenter() {
    const QGV::GeoRect view = location::viewAround(
        automaticPoint(), QGV::GeoPos(chosenLatitude_, chosenLongitude_), automatic_);
    form_->MAP_google->cameraTo(QGVCameraActions(form_->MAP_google).scaleTo(view));
}

// Sets automatic_ directly rather than through applyMode(), which would rebuild the markers and
// recentre the map at the start of the drag.
void PageCoosChoice::startMarkerDrag() {
    automatic_ = false;
    dragging_ = true;
}

// Only flags the drag; mapMouseMove() does the lifting. The flag has to be set again for each
// move, because mapMouseMove() clears it.
void PageCoosChoice::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        automatic_ = false;
        dragging_ = true;
    }
    QWidget::mouseMoveEvent(event);
}

// Puts the label's bottom centre on the position, matching the pin's tip: a label 30 by 40 at
// (200, 150) has its corner at (185, 110).
void PageCoosChoice::showLiftedMarker(QPoint mapPos) {
    QLabel* lifted = form_->PICT_markerBis;
    lifted->show();
    lifted->move(mapPos.x() - lifted->width() / 2, mapPos.y() - lifted->height());
}

// Ends a drag at the chosen point, which the caller must have stored already. The caller also sets
// markerDropped_. The address of the new point is requested here, and the map gets its panning and
// arrow cursor back.
void PageCoosChoice::dropMarker() {
    setMarker();
    if (controller_ != nullptr) {
        controller_->webServices->requestReverseGeocode(chosenLatitude_, chosenLongitude_, true);
    }
    form_->PICT_markerBis->hide();
    form_->MAP_google->setMouseAction(QGV::MouseActionMove, true);
    form_->MAP_google->setCursor(Qt::ArrowCursor);
}

void PageCoosChoice::mapMouseMove(QPointF projPos) {
    // Moves that arrive before the first setMarker() have no marker to act on.
    if (markerLayer_->countItems() == 0 || markerLayer_->getItem(0) == nullptr) {
        return;
    }
    if (dragging_) {
        // True only on the first move of a drag, so the switch to manual mode happens once and not
        // at every step.
        if (markerDropped_) {
            applyMode(false);
        }
        markerDropped_ = false;
        const QGV::GeoPos chosen = form_->MAP_google->projToGeo(projPos);
        chosenLatitude_ = chosen.latitude();
        chosenLongitude_ = chosen.longitude();
        showLiftedMarker(form_->MAP_google->mapFromProj(projPos).toPoint());
        // Used up here: if the next map move finds it still false, no left-button move came in
        // between and the drag is over.
        dragging_ = false;
        return;
    }
    if (!markerDropped_) {
        // The marker lands on the point of the last dragging move, not on this position.
        dropMarker();
    }
    markerDropped_ = true;
    dragging_ = false;
}

void PageCoosChoice::mapStateChange(QGV::MapState) {}

void PageCoosChoice::mousePressEvent(QMouseEvent* event) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The system clock can be set back, hence the absolute value. Every press updates
    // lastPressTime_, so a third quick press counts as another double press.
    if (std::abs(now - lastPressTime_) < kDoublePressMs) {
        QGVMap* map = form_->MAP_google;
        const QPoint mapPos = map->mapFrom(this, event->position().toPoint());
        // The position goes from page to map pixels, then to the projection, then to degrees.
        const QGV::GeoPos chosen = map->projToGeo(map->mapToProj(mapPos));
        chosenLatitude_ = chosen.latitude();
        chosenLongitude_ = chosen.longitude();
        showLiftedMarker(mapPos);
        dragging_ = false;
        markerDropped_ = false;
        // Without a marker yet, markerDropped_ stays false and a later map move or release
        // completes the drop.
        if (markerLayer_->getItem(0) != nullptr) {
            dropMarker();
            markerDropped_ = true;
            dragging_ = false;
        }
        // Coming from automatic mode, this rebuilds the markers with the user's on top and
        // recentres the view; in manual mode it refreshes only buttons and address.
        applyMode(false);
    }
    lastPressTime_ = now;
    QWidget::mousePressEvent(event);
}

void PageCoosChoice::mouseReleaseEvent(QMouseEvent* event) {
    // A drag ends where the button is let go: the marker is dropped there at
    // once (left to the next move over the map, its faded original stayed in
    // place, with the lifted copy, once the mouse had left the map).
    QGVMap* map = form_->MAP_google;
    const QPoint mapPos = map->mapFrom(this, event->position().toPoint());
    // mapMouseMove() may already have cleared dragging_, so a marker still lifted counts as a drag
    // too. A release outside the map leaves the state as it is.
    if (event->button() == Qt::LeftButton && (dragging_ || !markerDropped_) &&
        map->rect().contains(mapPos) && markerLayer_->getItem(0) != nullptr) {
        const QGV::GeoPos chosen = map->projToGeo(map->mapToProj(mapPos));
        chosenLatitude_ = chosen.latitude();
        chosenLongitude_ = chosen.longitude();
        dropMarker();
        markerDropped_ = true;
        dragging_ = false;
        applyMode(false);
    }
    QWidget::mouseReleaseEvent(event);
}

void PageCoosChoice::releaseAuto(bool) {
    applyMode(true);
}

void PageCoosChoice::releaseManual(bool) {
    applyMode(false);
}

void PageCoosChoice::releaseValid(bool) {
    if (automatic_) {
        // Automatic mode clears the stored point, so an old manual position cannot be read back
        // later.
        store("lat", QString());
        store("lng", QString());
        store("autoGeo", QStringLiteral("true"));
        // An unknown automatic point is no location to measure from.
        if (controller_ != nullptr && automaticKnown()) {
            const QGV::GeoPos point = automaticPoint();
            controller_->engineAccess().setLocation(point.latitude(), point.longitude());
        }
    } else {
        if (controller_ != nullptr) {
            // The engine gets the full precision, while the settings keep six significant digits.
            controller_->engineAccess().setLocation(chosenLatitude_, chosenLongitude_);
        }
        store("lat", location::storedCoordinate(chosenLatitude_));
        store("lng", location::storedCoordinate(chosenLongitude_));
        store("autoGeo", QStringLiteral("false"));
        // The confirmed point becomes the one to return to, so toClose() would find no difference
        // and undo nothing.
        initialLatitude_ = chosenLatitude_;
        initialLongitude_ = chosenLongitude_;
    }
    // Closing deletes this page: only locals from here on.
    const bool automatic = automatic_;
    app::ApplicationController* controller = controller_;
    if (mainWindow_ != nullptr) {
        mainWindow_->openCoosChoice(false);
    }
    if (controller != nullptr) {
        controller->drawReverseGeocode(automatic);
    }
}

// Leaves without confirming. If the page opened in manual mode and the point was moved, the engine
// gets the initial point again, and its address is requested anew because dropMarker() had asked
// for the moved one. A page opened in automatic mode skips this. The stored coordinates need no
// repair, as only releaseValid() writes them.
void PageCoosChoice::toClose(bool isFromClick) {
    if (!isFromClick && !automaticAtOpen_ &&
        (chosenLatitude_ != initialLatitude_ || chosenLongitude_ != initialLongitude_)) {
        store("autoGeo", QStringLiteral("false"));
        if (controller_ != nullptr) {
            controller_->engineAccess().setLocation(initialLatitude_, initialLongitude_);
            controller_->webServices->requestReverseGeocode(initialLatitude_, initialLongitude_,
                                                            true);
        }
    }
    if (mainWindow_ != nullptr) {
        // This deletes the page, so it has to remain the last step.
        mainWindow_->openCoosChoice(false);
    }
}
