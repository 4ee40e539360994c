#include "results/page_results.h"

PageResults::PageResults(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageResults");
}

PageResults::~PageResults() = default;

void PageResults::setTestType(int pageCode) {
    record.add("setTestType", {QString::number(pageCode)});
}

void PageResults::setTcpDownload(bool flag, const QString& packetLoss, const QString& loadedLatency,
                                 const QString& loadedJitter) {
    record.add("setTcpDownload", {boolText(flag), packetLoss, loadedLatency, loadedJitter});
}

void PageResults::setTcpUpload(bool flag, const QString& loadedLatency,
                               const QString& loadedJitter) {
    record.add("setTcpUpload", {boolText(flag), loadedLatency, loadedJitter});
}

void PageResults::setServerDisplay(const QString& kind, const QString& place,
                                   const QString& bandwidthAndHoster, const QString& country,
                                   const QString& logoUrl, const QString& hosterUrl, bool ipV6) {
    record.add("setServerDisplay",
               {kind, place, bandwidthAndHoster, country, logoUrl, hosterUrl, boolText(ipV6)});
}

void PageResults::hideTcpZones() {
    record.add("hideTcpZones");
}

ResultsFull::ResultsFull(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("ResultsFull");
}

ResultsFull::~ResultsFull() = default;

void ResultsFull::setResult(const zelto::TestResult& result) {
    record.add("setResult", {QString::number(result.resultId())});
}
