// The program's map widget. Include this header to show a map.
//
// A map is a QGVMap widget showing a tree of items through a camera. The
// projection is Web Mercator: geographic positions (QGV::GeoPos, degrees)
// become projected metres (QGV::geoToProj), with y growing south so that
// projected and view axes agree; latitudes beyond +/-85.0511 are held at that
// edge. The camera holds the projected point at the view's centre and the
// scale in view pixels per projected metre.
//
// Showing tiles and markers:
//
//     // Tiles and pictures travel through one network manager that the
//     // page installs (with its disk cache) and that lives as long as the
//     // page; without one nothing is fetched.
//     QGV::setNetworkManager(manager);
//     auto* map = new QGVMap(parent);
//     map->addItem(std::make_unique<QGVLayerOSM>(
//         "https://tiles.example/${z}/${y}/${x}"));       // zoom, row, column
//     map->addWidget(std::make_unique<QGVWidgetZoom>(mainWindow));  // "+" / "-"
//     auto* markers = map->addItem(std::make_unique<QGVLayer>());
//     auto* pin = markers->addItem(std::make_unique<QGVImage>());
//     pin->setFlags(QGV::IgnoreScale | QGV::IgnoreAzimuth);
//     pin->setGeometry(QGV::GeoPos(48.85, 2.35), QSize(25, 35), QPoint(12, 35));
//     pin->loadImage(QImage(":/src/placemark.png"));
//     map->setScaleLimits(1.0 / 30000, 2.5);
//     map->cameraTo(QGVCameraActions(map).scaleTo(QGV::GeoRect(a, b)));
//
// Items (QGVItem) are owned by their parent item, the map owning the root;
// the last child added is drawn on top. An item can react to the mouse:
// with QGV::Highlightable the map sets QGV::Highlighted while the pointer is
// over it (projOnFlags tells the item), with QGV::Clickable a left-button
// press on it calls projOnMouseClick, and projTransform changes how it is
// drawn (a marker grows under the mouse). Presses that reach no item, and
// moves that do not pan the map, go on to the map's parent widget; every
// move is reported first through QGVMap::mapMouseMove in projected metres.
// Panning with the left button is QGV::MouseActionMove (QGVMap::setMouseAction).
//
// Tile layers (QGVLayerTilesOnline) send one GET per tile through the shared
// manager, preferring its cache; each reply carries the properties
// "TILE_OWNER" (the layer), "TILE_REQUEST" (true) and "TILE_POS" (the
// QGV::GeoTilePos) and is kept in the layer's table of pending requests
// until it ends. A tile that fails stays blank.
//
// Widgets (QGVWidget) sit over the map at an anchor, an offset from chosen
// edges, kept when the map is resized.
//
// Everything runs on the GUI thread.
#pragma once

#include "account/map/qgv.h"
#include "account/map/qgv_camera.h"
#include "account/map/qgv_image.h"
#include "account/map/qgv_item.h"
#include "account/map/qgv_layer_tiles.h"
#include "account/map/qgv_map.h"
#include "account/map/qgv_widget.h"
