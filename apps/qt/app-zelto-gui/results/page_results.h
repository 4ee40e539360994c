// PageResults and ResultsFull: the results of a finished test and the summary
// of a full test. This is the part the core calls at the end of a test; the
// views come with the results pages.
#pragma once

#include <QString>
#include <QWidget>

#include "engine/api/test_result/test_result.h"
#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageResults : public QWidget {
public:
    PageResults(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageResults() override;

    // Page code 10, 20, 30 or 40.
    void setTestType(int pageCode);
    void setTcpDownload(bool flag, const QString& packetLoss, const QString& loadedLatency,
                        const QString& loadedJitter);
    void setTcpUpload(bool flag, const QString& loadedLatency, const QString& loadedJitter);
    void setServerDisplay(const QString& kind, const QString& place,
                          const QString& bandwidthAndHoster, const QString& country,
                          const QString& logoUrl, const QString& hosterUrl, bool ipV6);
    void hideTcpZones();

    CallRecord record;
};

class ResultsFull : public QWidget {
public:
    ResultsFull(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~ResultsFull() override;

    void setResult(const zelto::TestResult& result);

    CallRecord record;
};
