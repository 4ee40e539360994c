// PageCoosChoice: the location choice page. The user chooses whether the
// engine attaches the automatic location (found from the connection) or a
// point of their own to measurements: the map shows both points (the
// automatic marker and the user's Placemark), the user's point moves by
// dragging its marker or by a double press on the map, the address of the
// point shown comes from the web service's reverse geocoding, and Validate
// stores the choice ("autoGeo", "lat", "lng") and hands it to the engine. A
// press on the veil around the page closes it without validating.
//
// The main window builds it in its zone "ZONE_CoosChoice" and deletes it when
// it closes. While it lives the page's network manager, with the tile cache
// "cacheDirMap" of the data folder (emptied at every opening), is the maps'
// shared one. GUI thread only.
#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>

#include "account/location/page_coos_choice_form.h"
#include "account/map/qgv.h"

class QGVLayer;
class QGVLayerOSM;
class QNetworkAccessManager;
class QNetworkDiskCache;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageCoosChoice : public QWidget {
    Q_OBJECT

public:
    PageCoosChoice(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageCoosChoice() override;

    // The address of the point shown; the Validate button and the mode text
    // follow its last line.
    void setAddress(const QString& text);
    // A press on the user's marker starts a drag.
    void startMarkerDrag();

    const Ui_PageCoosChoice& form() const { return *form_; }
    bool isAutomatic() const { return automatic_; }
    QGV::GeoPos chosenPoint() const { return {chosenLatitude_, chosenLongitude_}; }
    QGV::GeoPos initialPoint() const { return {initialLatitude_, initialLongitude_}; }
    // The automatic location; (0, 0) while none is known.
    QGV::GeoPos automaticPoint() const;
    QGVLayer* markerLayer() const { return markerLayer_; }
    QGVLayerOSM* tileLayer() const { return tileLayer_; }
    QNetworkAccessManager* networkManager() const { return networkManager_; }

    // The tile address template and the automatic marker's picture address.
    static QString tileUrlTemplate();
    static QString automaticMarkerUrl();

public slots:
    void recenter();
    void refreshForMarkers();
    void setMarker();
    void mapMouseMove(QPointF projPos);
    void mapStateChange(QGV::MapState state);
    void releaseAuto(bool);
    void releaseManual(bool);
    void releaseValid(bool);
    void toClose(bool isFromClick);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyMode(bool automatic);
    // The lifted marker comes down at the chosen point and its address is asked for.
    void dropMarker();
    // PICT_markerBis with its bottom centre at `mapPos` (pixels of the map).
    void showLiftedMarker(QPoint mapPos);
    bool automaticKnown() const;
    QString translate(const char* key) const;
    QString storedValue(const char* key) const;
    void store(const char* key, const QString& value) const;

    std::unique_ptr<Ui_PageCoosChoice> form_;
    app::MainWindow* mainWindow_;
    app::ApplicationController* controller_;
    QNetworkAccessManager* networkManager_ = nullptr;
    QNetworkDiskCache* diskCache_ = nullptr;
    QGVLayerOSM* tileLayer_ = nullptr;
    QGVLayer* markerLayer_ = nullptr;
    qint64 lastPressTime_ = 0;
    double chosenLatitude_ = 0.0;
    double chosenLongitude_ = 0.0;
    double initialLatitude_ = 0.0;
    double initialLongitude_ = 0.0;
    bool dragging_ = false;
    bool markerDropped_ = true;
    bool automatic_ = false;
    bool automaticAtOpen_ = false;
};
