#include "results/share_view.h"

ShareView::ShareView(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("ShareView");
    resize(664, 388);
}

void ShareView::setShare(const std::optional<zelto::TestResultShare>& share, int testType) {
    record.add("setShare", {boolText(share.has_value()), QString::number(testType)});
}
