#include "results/results_full.h"

ResultsFull::ResultsFull(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("ResultsFull");
}

ResultsFull::~ResultsFull() = default;

void ResultsFull::setResult(const zelto::TestResult& result) {
    record.add("setResult", {QString::number(result.resultId())});
}
