// GDPRask: the consent panel the overlay shows for its consent mode. This is
// the part the core calls; the panel comes with the account pages.
#pragma once

#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class GDPRask : public QWidget {
public:
    GDPRask(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~GDPRask() override;

    void placeExternalWindow(QWidget* webViewWindow);
    // True: the texts of a consent update; false: of the first request.
    void setUpdate(bool update);

    // Its own web view is open.
    bool webViewOpen = false;

    CallRecord record;
};
