#include "account/page_account.h"

PageAccount::PageAccount(QWidget* parent, app::ApplicationController*, app::MainWindow*)
    : QWidget(parent) {
    setObjectName("PageAccount");
}

PageAccount::~PageAccount() = default;

void PageAccount::stopBlink() {
    record.add("stopBlink");
}

void PageAccount::applyLogin(bool ok) {
    record.add("applyLogin", {boolText(ok)});
}

void PageAccount::applyRegistration() {
    record.add("applyRegistration");
}

void PageAccount::showRegisterErrors(const QString& message) {
    record.add("showRegisterErrors", {message});
}
