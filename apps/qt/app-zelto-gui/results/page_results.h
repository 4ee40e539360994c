// PageResults: the outcome of a test in the main window's results zone: the
// score gauge and restart button, four tabs (score, analyse, compare,
// share) whose views open in the content zone, the measurement server's
// description and the TCP detail frames. ResultsFull: the summary of a full
// test.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "app/window/page_code.h"
#include "engine/api/test_result/test_result.h"
#include "shell/widget_with_mouse.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace Ui {
class PageResults;
}

class AnalBrowse;
class AnalSpeed;
class AnalStream;
class Compare;
class ShareView;

class PageResults : public QWidgetWithMouse {
    Q_OBJECT

public:
    PageResults(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageResults() override;

    // A test page's code (speed, browsing, streaming, full results): shows
    // the page and opens its first tab.
    void setTestType(app::PageCode pageCode);
    // A value of "-" means none; `full` when the full-test summary fills the
    // frame (its own placement), false from the speed test page.
    void setTcpDownload(bool full, const QString& packetLoss, const QString& loadedLatency,
                        const QString& loadedJitter);
    void setTcpUpload(bool full, const QString& loadedLatency, const QString& loadedJitter);
    // The seven lines of the pool description; an empty kind changes nothing.
    void setServerDisplay(const QString& kind, const QString& place,
                          const QString& bandwidthAndHoster, const QString& country,
                          const QString& logoUrl, const QString& hosterUrl, bool ipV6);
    void hideShareAndCompare();
    void showServerDescription(bool show);
    void retranslate();

    void mouseEnter(QString name) override;
    void mouseLeave(QString name) override;
    void mouseClick(QString name) override;

    const Ui::PageResults& form() const { return *ui; }
    QString currentTab() const { return selectedTab; }

public slots:
    void relaunch(bool);
    void transitionDisplacementFinished();
    void swapTcpDown(bool);
    void swapTcpUp(bool);
    void launchSponsor(bool);

private:
    enum class TabLook { Normal, Hovered, Selected };
    void setTabLook(const QString& name, TabLook look);
    void clearContent();
    std::optional<zelto::TestResult> lastResult() const;
    QString compareValueText(const zelto::TestResult& result) const;
    void openShare();
    void openCompare();
    void openAnalysis();
    void openScore();

    std::unique_ptr<Ui::PageResults> ui;
    app::MainWindow* mainWindow;
    app::ApplicationController* controller;
    // The views opened last; each belongs to ZONE_result_encapsuler.
    QPointer<ShareView> shareView;
    QPointer<AnalStream> streamAnalysis;
    QPointer<AnalBrowse> browseAnalysis;
    QPointer<AnalSpeed> speedAnalysis;
    QPointer<Compare> compareView;
    QString selectedTab;
    QString sponsorUrl;
    app::PageCode testType = app::PageCode::None;
};
