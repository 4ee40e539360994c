#include "pages/page_speed_test.h"

#include "account/page_servers_list.h"
#include "app/window/main_window.h"

PageSpeedTest::PageSpeedTest(QWidget* parent, app::MainWindow* mainWindow,
                             app::ApplicationController*)
    : QWidget(parent), mainWindow_(mainWindow) {
    setObjectName("PageSpeedTest");
}

PageSpeedTest::~PageSpeedTest() = default;

void PageSpeedTest::retranslate() {
    record.add("retranslate");
}

void PageSpeedTest::setStatusText(const QString& text) {
    record.add("setStatusText", {text});
}

void PageSpeedTest::closeServerChoice() {
    record.add("closeServerChoice");
    mainWindow_->closeServerChoice();
    if (serversList) {
        serversList->deleteLater();
        serversList = nullptr;
    }
    mainWindow_->serverChoiceOpen = false;
}

void PageSpeedTest::setServerDisplay(const QString& kind, const QString& place,
                                     const QString& bandwidthAndHoster, const QString& country,
                                     const QString& logoUrl, const QString& hosterUrl, bool ipV6) {
    record.add("setServerDisplay",
               {kind, place, bandwidthAndHoster, country, logoUrl, hosterUrl, boolText(ipV6)});
}

void PageSpeedTest::startTransfer(unsigned duration, const QString& direction) {
    record.add("startTransfer", {QString::number(duration), direction});
}

void PageSpeedTest::addBitrateSamples(std::vector<zelto::TestBitrateSample> samples) {
    record.add("addBitrateSamples", {QString::number(samples.size())});
}

void PageSpeedTest::showDownloadResult(const QString& peak, const QString& average,
                                       const QString& packetLoss, const QString& loadedLatency,
                                       const QString& loadedJitter) {
    record.add("showDownloadResult", {peak, average, packetLoss, loadedLatency, loadedJitter});
}

void PageSpeedTest::waitUpload() {
    record.add("waitUpload");
}

void PageSpeedTest::showUploadResult(const QString& peak, const QString& average,
                                     const QString& loadedLatency, const QString& loadedJitter) {
    record.add("showUploadResult", {peak, average, loadedLatency, loadedJitter});
}

void PageSpeedTest::startLatency(unsigned expectedSamples) {
    record.add("startLatency", {QString::number(expectedSamples)});
}

void PageSpeedTest::showLatencyProgress(QList<double> latencies) {
    QStringList values;
    for (const double latency : latencies) {
        values.append(QString::number(latency));
    }
    record.add("showLatencyProgress", {values.join(',')});
}

void PageSpeedTest::playLatencyEnd() {
    record.add("playLatencyEnd");
}

void PageSpeedTest::showLatencyResult(const QString& minimum, const QString& average,
                                      const QString& jitter) {
    record.add("showLatencyResult", {minimum, average, jitter});
}
