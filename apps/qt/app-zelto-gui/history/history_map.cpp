/*
 * Drives the map beside the history list: tiles, a marker per located entry and at most one result
 * card. The constructor builds the layers once; afterwards markers and card are emptied and
 * refilled independently, each on its own layer. The entries belong to the list, so they are
 * remembered here through QPointers, which turn null when an entry is deleted. Camera moves go
 * through moveCamera, which also records the requested rectangle.
 */
#include "history/history_map.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPixmap>
#include <memory>

#include "account/location/page_coos_choice.h"
#include "account/location/placemark.h"
#include "account/map/map.h"
#include "app/data_folders/app_paths.h"
#include "history/cell_history.h"
#include "history/history_map_view.h"
#include "results/result_map_render.h"

namespace {

// The card's pixel that lies on the result's place: its pointer's tip, lifted
// above the marker's head.
constexpr QPoint kCardAnchor(30, 120);

}  // namespace

HistoryMap::HistoryMap(QWidget* page, QGVMap* map, app::MainWindow* mainWindow) : map_(map) {
    // A fresh tile cache for every page, in the data folder whatever the
    // working folder is.
    const QString cacheFolder = app::AppPaths::instance().dataDir() + QStringLiteral("cacheDirMap");
    QDir(cacheFolder).removeRecursively();
    auto* diskCache = new QNetworkDiskCache(page);
    diskCache->setCacheDirectory(cacheFolder);
    networkManager_ = new QNetworkAccessManager(page);
    networkManager_->setCache(diskCache);
    // Installed before the tile layer is added, so that tile requests go through the disk cache
    // from the start.
    QGV::setNetworkManager(networkManager_);

    tileLayer_ = map_->addItem(std::make_unique<QGVLayerOSM>(PageCoosChoice::tileUrlTemplate()));
    map_->addWidget(std::make_unique<QGVWidgetZoom>(mainWindow));
    tooltipLayer_ = map_->addItem(std::make_unique<QGVLayer>());
    tooltipLayer_->setName(QStringLiteral("QGV_TestDescription"));
    map_->setScaleLimits(history::kMapMinScale, history::kMapMaxScale);
    markersLayer_ = map_->addItem(std::make_unique<QGVLayer>());
}

void HistoryMap::placeMarkers(const std::vector<CellHistory*>& entries) {
    clearMarkers();
    for (CellHistory* entry : entries) {
        const auto place = entry->location();
        if (!place) {
            continue;
        }
        markersLayer_->addItem(
            std::make_unique<Placemark>(QGV::GeoPos(place->latitude(), place->longitude()), entry));
        marked_.emplace_back(entry);
    }
}

void HistoryMap::clearMarkers() {
    markersLayer_->deleteItems();
    marked_.clear();
}

std::vector<CellHistory*> HistoryMap::markedEntries() const {
    std::vector<CellHistory*> entries;
    for (const QPointer<CellHistory>& entry : marked_) {
        // An entry deleted since placeMarkers ran has left a null pointer here and is skipped.
        if (entry) {
            entries.push_back(entry);
        }
    }
    return entries;
}

void HistoryMap::fitAll(const std::vector<CellHistory*>& entries) {
    std::vector<QGV::GeoPos> positions;
    for (const CellHistory* entry : entries) {
        if (const auto place = entry->location()) {
            positions.emplace_back(place->latitude(), place->longitude());
        }
    }
    // Results at latitudes 48 and 50 and longitudes 2 and 6 give half sizes of 1.2 and 2.2
    // degrees, so the view runs from 47.8 to 50.2 and from 1.8 to 6.2.
    moveCamera(history::fitView(positions));
}

void HistoryMap::refresh() {
    map_->refreshMap();
    markersLayer_->update();
}

void HistoryMap::moveCamera(const QGV::GeoRect& view) {
    requestedView_ = view;
    map_->cameraTo(QGVCameraActions(map_).scaleTo(view));
}

void HistoryMap::showCard(CellHistory* entry, const QString& kind, const QString& testWord) {
    clearCard();
    const auto place = entry->location();
    const QStringList parts = entry->markerText().split(QLatin1Char('#'));
    // value() gives an empty string for a missing part, so a short marker text leaves lines blank.
    // The texts are stored before the place is checked: they change even for an entry without a
    // location, while cardEntry_ stays null.
    cardTexts_ = {QStringLiteral("<b>") + kind + QStringLiteral(": ") + parts.value(0) +
                      QStringLiteral("</b>"),
                  parts.value(1), parts.value(2), testWord + QStringLiteral(" #") + parts.value(3)};
    if (!place) {
        return;
    }
    const QGV::GeoPos pos(place->latitude(), place->longitude());
    // The camera's scale must be read before the move, as the new view's size derives from it. At
    // the minimum scale the factor is 1 / 1.6288, about 0.614, and the half height about 25.1
    // degrees.
    moveCamera(history::entryView(pos, map_->minScale(), map_->getCamera().scale()));

    ResultMapRender render;
    render.setTexts(cardTexts_[0], cardTexts_[1], cardTexts_[2], cardTexts_[3]);
    QPixmap picture(render.size());
    // A new pixmap holds undefined pixels; without this they would show wherever the card does not
    // paint.
    picture.fill(Qt::transparent);
    render.render(&picture);

    auto image = std::make_unique<QGVImage>();
    image->setGeometry(pos, render.size(), kCardAnchor);
    image->loadImage(picture.toImage());
    image->setFlag(QGV::IgnoreScale);
    tooltipLayer_->addItem(std::move(image));
    cardEntry_ = entry;
}

void HistoryMap::clearCard() {
    tooltipLayer_->deleteItems();
    cardEntry_ = nullptr;
}

QGVImage* HistoryMap::card() const {
    return qobject_cast<QGVImage*>(tooltipLayer_->getItem(0));
}
