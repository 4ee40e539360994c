/*
 * Builds the page widgets, gives each an object name, and notes the calls made on a page in that
 * page's own record, by method name. Arguments go in as text, so the record shows both the order
 * of the calls and, where noted, their values.
 */
#include "account/account_pages.h"

PageUser::PageUser(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageUser");
}

PageUser::~PageUser() = default;

void PageUser::setUser() {
    record.add("setUser");
}

PageAccount::PageAccount(QWidget* parent, app::ApplicationController*, app::MainWindow*)
    : QWidget(parent) {
    setObjectName("PageAccount");
}

PageAccount::~PageAccount() = default;

void PageAccount::stopBlink() {
    record.add("stopBlink");
}

void PageAccount::applyLogin(bool ok) {
    // The record takes texts, so the flag is converted first.
    record.add("applyLogin", {boolText(ok)});
}

void PageAccount::applyRegistration() {
    record.add("applyRegistration");
}

void PageAccount::showRegisterErrors(const QString& message) {
    record.add("showRegisterErrors", {message});
}

PageContact::PageContact(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageContact");
}

PageContact::~PageContact() = default;

void PageContact::beforeValid() {
    record.add("beforeValid");
}

// The label is created in the initializer list with the page as parent, so webViewZone is valid as
// soon as the constructor is done and Qt deletes it with the page.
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

PageParameters::PageParameters(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageParameters");
}

PageParameters::~PageParameters() = default;
