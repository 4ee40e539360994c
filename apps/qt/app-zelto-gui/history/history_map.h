// HistoryMap: the map side of the history page. It sets up the map widget
// (tiles from the tile setting through a network manager cached on disk in
// the data folder's "cacheDirMap", the zoom buttons, the card layer above the
// tiles and the marker layer on top), puts one marker per located entry, moves
// the camera, and floats the opened entry's result card over its marker.
//
// The card is a ResultMapRender painted once into a picture per opening, not
// a live widget. The page owns this object; every Qt object it creates
// belongs to the page or to the map. GUI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "account/map/qgv.h"

class CellHistory;
class QGVImage;
class QGVLayer;
class QGVLayerOSM;
class QGVMap;
class QNetworkAccessManager;
class QWidget;

namespace app {
class MainWindow;
}

class HistoryMap {
public:
    // The map's network manager and its cache become children of `page`.
    HistoryMap(QWidget* page, QGVMap* map, app::MainWindow* mainWindow);

    QGVMap* map() const { return map_; }
    QGVLayerOSM* tileLayer() const { return tileLayer_; }
    QGVLayer* tooltipLayer() const { return tooltipLayer_; }
    QGVLayer* markersLayer() const { return markersLayer_; }
    QNetworkAccessManager* networkManager() const { return networkManager_; }

    // A marker for each entry that has a location, in order, in place of the
    // previous ones. A click on a marker opens its entry.
    void placeMarkers(const std::vector<CellHistory*>& entries);
    void clearMarkers();
    std::vector<CellHistory*> markedEntries() const;
    // Fits the camera to every entry's location (the whole world for none).
    void fitAll(const std::vector<CellHistory*>& entries);
    // Tiles and markers drawn again for the current camera.
    void refresh();

    // Centres the camera on a located entry, at about the current zoom, and
    // shows its card, whose main line names `kind` and whose last line starts
    // with `testWord`. An entry without a location moves nothing and shows no
    // card; the previous card goes in either case.
    void showCard(CellHistory* entry, const QString& kind, const QString& testWord);
    void clearCard();
    // The entry whose card is on the map, none when none, and the card's four
    // lines as last written.
    CellHistory* cardEntry() const { return cardEntry_; }
    QGVImage* card() const;
    const QStringList& cardTexts() const { return cardTexts_; }

    // The rectangle the camera was last asked to show.
    QGV::GeoRect requestedView() const { return requestedView_; }

private:
    void moveCamera(const QGV::GeoRect& view);

    QGVMap* map_;
    QNetworkAccessManager* networkManager_ = nullptr;
    QGVLayerOSM* tileLayer_ = nullptr;
    QGVLayer* tooltipLayer_ = nullptr;
    QGVLayer* markersLayer_ = nullptr;
    std::vector<QPointer<CellHistory>> marked_;
    QPointer<CellHistory> cardEntry_;
    QStringList cardTexts_;
    QGV::GeoRect requestedView_;
};
