#include "account/page_info.h"

PageInfo::PageInfo(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent), webViewZone(new QLabel(this)) {
    setObjectName("PageInfo");
    webViewZone->setObjectName("ZONE_webView");
}

PageInfo::~PageInfo() = default;

void PageInfo::releaseWebView() {
    record.add("releaseWebView");
}

void PageInfo::placeExternalWindow(QWidget*) {
    record.add("placeExternalWindow");
}
