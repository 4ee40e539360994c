#include "history/page_history.h"

PageHistory::PageHistory(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageHistory");
}

PageHistory::~PageHistory() = default;

void PageHistory::showType(int pageCode) {
    record.add("showType", {QString::number(pageCode)});
}

void PageHistory::removeCheckedCells() {
    record.add("removeCheckedCells");
}
