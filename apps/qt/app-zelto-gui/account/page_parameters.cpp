#include "account/page_parameters.h"

PageParameters::PageParameters(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageParameters");
}

PageParameters::~PageParameters() = default;
