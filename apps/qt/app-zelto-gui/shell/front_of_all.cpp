#include "shell/front_of_all.h"

FrontOfAll::FrontOfAll(QWidget* container, app::MainWindow* mainWindow,
                       app::ApplicationController* controller)
    : QWidget(container), container_(container), mainWindow_(mainWindow), controller_(controller) {
    setObjectName("FrontOfAll");
}

FrontOfAll::~FrontOfAll() = default;

void FrontOfAll::showPanel(int mode, const QString& text, bool returnFlag, bool plain) {
    record.add("showPanel", {QString::number(mode), text, boolText(returnFlag), boolText(plain)});
    mode_ = mode;
    text_ = text;
    returnAfterClose_ = returnFlag;
    actionButton_ = -1;
    if (mode == 0) {
        container_->hide();
        container_->move(1000, 0);
    } else {
        container_->move(0, 0);
        container_->show();
        container_->raise();
    }
}

void FrontOfAll::setActionButton(int code) {
    record.add("setActionButton", {QString::number(code)});
    actionButton_ = code;
}

void FrontOfAll::kill() {
    showPanel(0, "from FrontOfAll::kill");
}

void FrontOfAll::toastClosed() {
    record.add("toastClosed");
    if (mode_ == 5) {
        mode_ = 0;
        container_->hide();
        container_->move(1000, 0);
    }
}

void FrontOfAll::progressBarUpdate(qlonglong bytesReceived, qlonglong bytesTotal) {
    record.add("progressBarUpdate", {QString::number(bytesReceived), QString::number(bytesTotal)});
}

void FrontOfAll::replyFinishedUpdate(QNetworkReply*) {
    record.add("replyFinishedUpdate");
}

bool FrontOfAll::panelVisible() const {
    return !container_->isHidden();
}
