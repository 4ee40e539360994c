// PageInfo: the information page with its web view. This is the part the core calls;
// the page itself comes with its form.
#pragma once

#include <QLabel>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// The information page with its web view.
class PageInfo : public QWidget {
public:
    PageInfo(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~PageInfo() override;

    void releaseWebView();
    void placeExternalWindow(QWidget* webViewWindow);

    // The label under the web view; it holds the web view's still picture
    // while a panel or the menu slides over it.
    QLabel* webViewZone;
    // True until its web page has loaded.
    bool isLoading = false;

    CallRecord record;
};
