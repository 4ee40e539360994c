#include "account/page_user.h"

PageUser::PageUser(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageUser");
}

PageUser::~PageUser() = default;

void PageUser::setUser() {
    record.add("setUser");
}
