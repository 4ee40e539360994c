// The location choice page and the location source tooltip. This is the part
// the core calls; their forms come with the location pages.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageCoosChoice : public QWidget {
public:
    PageCoosChoice(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageCoosChoice() override;

    // The reverse-geocoded address of the point shown.
    void setAddress(const QString& address);

    CallRecord record;
};

class CoosTooltip : public QWidget {
public:
    CoosTooltip(QWidget* zone, app::MainWindow* mainWindow);
    ~CoosTooltip() override;

    // "GeoIp" or "Human".
    void setSource(const QString& source);
    const QString& source() const { return source_; }

    CallRecord record;

private:
    QString source_;
};
