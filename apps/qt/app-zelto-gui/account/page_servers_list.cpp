#include "account/page_servers_list.h"

PageServersList::PageServersList(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent), globeZone(new QLabel(this)) {
    setObjectName("PageServersList");
    globeZone->setObjectName("ZONE_globe");
}

PageServersList::~PageServersList() = default;

void PageServersList::setPools(std::vector<zelto::InfoPool> pools) {
    record.add("setPools", {QString::number(pools.size())});
    pools_ = std::move(pools);
}

void PageServersList::setWaiting(bool waiting) {
    record.add("setWaiting", {boolText(waiting)});
}

void PageServersList::fillList() {
    record.add("fillList");
    rows_ = static_cast<int>(pools_.size());
}

void PageServersList::setLoadingText(const QString& text) {
    record.add("setLoadingText", {text});
}

void PageServersList::showChoice() {
    record.add("showChoice");
}

void PageServersList::placeGlobeWindow(QWidget*) {
    record.add("placeGlobeWindow");
}

void PageServersList::releaseGlobe() {
    record.add("releaseGlobe");
}

void PageServersList::updateGlobe() {
    record.add("updateGlobe");
}
