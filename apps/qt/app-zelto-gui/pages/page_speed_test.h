// PageSpeedTest: the speed test page. This is the part the core calls while a
// test runs; the page's form and gauges come with the test pages.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/api/test/test_speed_samples.h"
#include "shell/call_record.h"

class PageServersList;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageSpeedTest : public QWidget {
public:
    PageSpeedTest(QWidget* parent, app::MainWindow* mainWindow,
                  app::ApplicationController* controller);
    ~PageSpeedTest() override;

    void retranslate();
    void setStatusText(const QString& text);
    // Closes the server choice (window, globe, the embedded list).
    void closeServerChoice();
    void setServerDisplay(const QString& kind, const QString& place,
                          const QString& bandwidthAndHoster, const QString& country,
                          const QString& logoUrl, const QString& hosterUrl, bool ipV6);
    void startTransfer(unsigned duration, const QString& direction);
    void addBitrateSamples(std::vector<zelto::TestBitrateSample> samples);
    void showDownloadResult(const QString& peak, const QString& average, const QString& packetLoss,
                            const QString& loadedLatency, const QString& loadedJitter);
    void waitUpload();
    void showUploadResult(const QString& peak, const QString& average, const QString& loadedLatency,
                          const QString& loadedJitter);
    void startLatency(unsigned expectedSamples);
    void showLatencyProgress(QList<double> latencies);
    void playLatencyEnd();
    void showLatencyResult(const QString& minimum, const QString& average, const QString& jitter);

    // The embedded server list; null while the server choice is closed.
    QPointer<PageServersList> serversList;

    CallRecord record;

private:
    app::MainWindow* mainWindow_;
};
