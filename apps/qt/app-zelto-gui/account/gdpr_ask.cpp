#include "account/gdpr_ask.h"

GDPRask::GDPRask(QWidget* parent, app::MainWindow*, app::ApplicationController*) : QWidget(parent) {
    setObjectName("GDPRask");
}

GDPRask::~GDPRask() = default;

void GDPRask::placeExternalWindow(QWidget*) {
    record.add("placeExternalWindow");
}

void GDPRask::setUpdate(bool update) {
    record.add("setUpdate", {boolText(update)});
}
