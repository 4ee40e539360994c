#include "account/page_contact.h"

PageContact::PageContact(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageContact");
}

PageContact::~PageContact() = default;

void PageContact::beforeValid() {
    record.add("beforeValid");
}
