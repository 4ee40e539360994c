/*
 * Shows a list of cells in a bubble above a point of the globe. The caller clears the list, adds
 * cells, sets the row count and then places and shows it; placing comes after sizing because
 * placeAt() reads the current width and height. Moving and hiding act on the host, which carries
 * the list along as its child.
 */
#include "account/globe/compact_list_server.h"

#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window/main_window.h"
#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace globe {
namespace {

constexpr int kCompactRowHeight = 33;
constexpr int kCompactListWidth = 400;

}  // namespace
}  // namespace globe

CompactListServer::CompactListServer(QWidget* host, app::MainWindow* mainWindow)
    : QWidget(host), zone_(new QWidget(this)), host_(host), mainWindow_(mainWindow) {
    resize(globe::kCompactListWidth, 506);
    setAutoFillBackground(false);
    zone_->setObjectName("ZONE_compactListServer");
    zone_->setGeometry(0, 0, globe::kCompactListWidth, 41);
    QPalette palette = zone_->palette();
    // All three groups are set, so the colours stay the same when the window loses focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window}) {
            palette.setBrush(group, role, QColor(255, 170, 85));
        }
    }
    zone_->setPalette(palette);
    zone_->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(zone_);
    layout_->setObjectName("LAYOUT_compactListServer");
    layout_->setSpacing(1);
    layout_->setContentsMargins(0, 0, 0, 0);

    setObjectName("compactListServer");
    setStyleSheet("background-color:rgba(0,0,0,0)");
    raise();
    show();
    // The host takes the window's background: hidden until the globe reports
    // a cluster, it does not cover the description.
    host_->hide();
}

CompactListServer::~CompactListServer() = default;

void CompactListServer::addCell(QWidget* cell) {
    layout_->addWidget(cell);
    zone_->raise();
    zone_->show();
}

void CompactListServer::clear() {
    shell::clearLayout(layout_);
}

void CompactListServer::setRows(int n) {
    const int h = globe::kCompactRowHeight * n;
    const int width = zone_->width();
    // A row is 33 pixels including the layout's spacing of 1, and the last row has no spacing
    // after it. Three rows give 99, so the host gets 98 and the list 111.
    host_->resize(width, h - 1);
    resize(width, h + 12);
    zone_->resize(width, h - 1);
}

void CompactListServer::placeAt(QWidget* anchor, QPoint point) {
    const int x = point.x();
    const int bigX = anchor->x() + x;
    const int bigY = anchor->y() + point.y();
    const int half = width() / 2;
    // Shifts the centred list back inside the anchor. With a width of 400 and an anchor of 549, x
    // = 500 overshoots the right edge by 151, so the left edge lands at 149 and the right one at
    // 549; x = 50 moves it to 0.
    host_->move(bigX - std::max(0, x + half - anchor->width()) - std::min(0, x - half) - half,
                bigY - height());
    if (mainWindow_ != nullptr) {
        mainWindow_->showMapTooltip(bigX - 8, bigY - 15, shell::colorToHexText(shell::colorBlue),
                                    true);
    }
}

void CompactListServer::setShown(bool shown) {
    if (shown) {
        host_->setVisible(true);
        return;
    }
    host_->hide();
    if (mainWindow_ != nullptr) {
        mainWindow_->showMapTooltip(0, 1000, QString(), mainWindow_->serverChoiceOpen);
    }
}

// Moving the cursor off the list closes it together with its pointer.
void CompactListServer::leaveEvent(QEvent*) {
    setShown(false);
}
