#include "shell/root_menus.h"

#include "app/window/main_window.h"

RootMenus::RootMenus(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController*)
    : QWidget(parent), mainWindow_(mainWindow) {
    setObjectName("RootMenus");
    resize(320, 580);
}

RootMenus::~RootMenus() = default;

void RootMenus::selectByName(const QString& name) {
    record.add("selectByName", {name});
    mainWindow_->openMenuPage(name);
}

void RootMenus::setUser(const QString& name, int testsCount, int testsHereCount) {
    record.add("setUser", {name, QString::number(testsCount), QString::number(testsHereCount)});
    userName_ = name;
}

void RootMenus::resetStyles() {
    record.add("resetStyles");
}

void RootMenus::hoverChanged(const QString& name, QWidget*) {
    record.add("hoverChanged", {name});
}
