// PageSpeedTest: the speed test page. Its start screen has the round start
// button and the server choice; its running-test screen follows a test live
// (gauge, rate or latency chart, status line, server description and the
// strip of the three phase results). The page measures nothing: the
// controller hands it each phase's figures, already formatted, and the page
// keeps only the texts of finished phases so that a change of language or
// unit redraws them.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "engine/api/test/test_speed_samples.h"

class PageServersList;
class QAbstractButton;
class QLabel;

namespace Ui {
class PageSpeedTest;
}

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageSpeedTest : public QWidget {
    Q_OBJECT

public:
    PageSpeedTest(QWidget* parent, app::MainWindow* mainWindow,
                  app::ApplicationController* controller);
    ~PageSpeedTest() override;

    void retranslate();
    void setStatusText(const QString& text);
    // Closes the server choice (window, globe, the embedded list).
    void closeServerChoice();
    // The measured server, or the automatic choice when `kind` is empty.
    void setServerDisplay(const QString& kind, const QString& place,
                          const QString& bandwidthAndHoster, const QString& country,
                          const QString& logoUrl, const QString& hosterUrl, bool ipV6);
    // "down", "up" or "lat"; anything else stops the phase loader.
    void setCurrentPhase(const QString& phase);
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
    void hideGauge();
    // A stopped test: its figures go, the loader stops and the start screen
    // comes back, ready for the next test.
    void showStopped();
    // The start screen (true) or the running-test screen (false).
    void showHome(bool home);

    Ui::PageSpeedTest& form() const { return *ui; }
    const QString& sponsorAddress() const { return sponsorUrl; }

    // The embedded server list; null while the server choice is closed.
    QPointer<PageServersList> serversList;

public slots:
    void startTest(bool checked = false);
    void openChooseServer(bool checked = false);
    void launchSponsor(bool checked = false);

private:
    QString translate(const QString& key) const;
    void showWaitingProgress(double percent);
    // Sets a figure's text in the largest size up to the form's that fits
    // the label's width.
    void showFigure(QLabel* label, const QString& text);
    void releaseServerList();
    // The dial's drawing, its scale figures at `figureOpacity`.
    void loadDial(qreal figureOpacity);
    // The bodies of retranslate and setServerDisplay, for the page's own use.
    void drawTexts();
    void showServer(const QString& kind, const QString& place, const QString& bandwidthAndHoster,
                    const QString& country, const QString& logoUrl, const QString& hosterUrl,
                    bool ipV6);

    std::unique_ptr<Ui::PageSpeedTest> ui;
    app::ApplicationController* controller;
    app::MainWindow* mainWindow;
    QStringList latencyTexts;
    int expectedLatencySamples = 0;
    QStringList downloadTexts;
    QStringList uploadTexts;
    QString sponsorUrl;
};

// Sets `button`'s text elided at the right to `factor` times its width.
void setElidedButtonText(QAbstractButton* button, const QString& text, float factor);
