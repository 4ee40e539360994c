// PageHistory: the list of past results by test type. This is the part the
// core calls; the list itself comes with the history page.
#pragma once

#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageHistory : public QWidget {
public:
    PageHistory(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageHistory() override;

    // Page code 10 speed, 20 browse, 30 streaming, 40 full.
    void showType(int pageCode);
    void removeCheckedCells();

    // Set while the list is being filled.
    bool filling = false;

    CallRecord record;
};
