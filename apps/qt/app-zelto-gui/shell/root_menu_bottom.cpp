#include "shell/root_menu_bottom.h"

RootMenuBottom::RootMenuBottom(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("RootMenuBottom");
    resize(1000, 50);
}

RootMenuBottom::~RootMenuBottom() = default;

void RootMenuBottom::setNetworkInfo(int networkType, const QString& provider,
                                    const QString& technology) {
    record.add("setNetworkInfo", {QString::number(networkType), provider, technology});
}

void RootMenuBottom::setHardwareInfo(const QString& os, const QString& osVersion,
                                     const QString& kernel, const QString& hashtag) {
    record.add("setHardwareInfo", {os, osVersion, kernel, hashtag});
}

void RootMenuBottom::setLocationInfo(const QString& address, const QString& source) {
    record.add("setLocationInfo", {address, source});
    locationSource_ = source;
}

void RootMenuBottom::setTestRunning(bool running) {
    record.add("setTestRunning", {boolText(running)});
    testRunning_ = running;
}

void RootMenuBottom::hoverChanged(const QString& name) {
    record.add("hoverChanged", {name});
}
