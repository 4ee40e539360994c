#include "shell/root_menu_top.h"

RootMenuTop::RootMenuTop(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("RootMenuTop");
    resize(1000, 80);
}

RootMenuTop::~RootMenuTop() = default;

void RootMenuTop::setTitle(const QString& text) {
    record.add("setTitle", {text});
}

void RootMenuTop::setSubtitle(const QString& text) {
    record.add("setSubtitle", {text});
}

void RootMenuTop::setVersionText(const QString& text, const QString& styleSheet) {
    record.add("setVersionText", {text, styleSheet});
    versionText_ = text;
}

void RootMenuTop::setMenuButtonState(const QString& state) {
    record.add("setMenuButtonState", {state});
}

void RootMenuTop::hideProgress() {
    record.add("hideProgress");
}

void RootMenuTop::resetProgressIcons() {
    record.add("resetProgressIcons");
}

void RootMenuTop::setMode(int testType) {
    record.add("setMode", {QString::number(testType)});
    mode_ = testType;
}

void RootMenuTop::showTestEvent(unsigned code) {
    record.add("showTestEvent", {QString::number(code)});
}

void RootMenuTop::showHistoryTabs(bool show) {
    record.add("showHistoryTabs", {boolText(show)});
    historyTabs_ = show;
}

void RootMenuTop::hoverChanged(const QString& name) {
    record.add("hoverChanged", {name});
}

void RootMenuTop::clicFull(bool) {
    record.add("clicFull");
}
