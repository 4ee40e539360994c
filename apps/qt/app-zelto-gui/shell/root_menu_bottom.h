// RootMenuBottom: the bottom bar (device, network and location summaries, the
// buttons of the hardware panel and the location tooltip). This is the part
// the core calls; the bar's form comes with the shell.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class RootMenuBottom : public QWidget {
public:
    RootMenuBottom(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~RootMenuBottom() override;

    // The second text (technology) is not shown.
    void setNetworkInfo(int networkType, const QString& provider, const QString& technology);
    void setHardwareInfo(const QString& os, const QString& osVersion, const QString& kernel,
                         const QString& hashtag);
    void setLocationInfo(const QString& address, const QString& source);
    // The source text last shown with the location.
    QString locationSource() const { return locationSource_; }
    void setTestRunning(bool running);
    void hoverChanged(const QString& name);

    bool testRunning() const { return testRunning_; }

    CallRecord record;

private:
    QString locationSource_;
    bool testRunning_ = false;
};
