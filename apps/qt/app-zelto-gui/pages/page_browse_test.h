// PageBrowseTest: the browsing test page. This is the part the core calls
// while a test runs; the page's form comes with the test pages. Unless it
// shows the pages in the separate web-view window, its layout step makes a
// live view and registers it as the controller's browse view.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace ui {
class LiveView;
}

class PageBrowseTest : public QWidget {
public:
    PageBrowseTest(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageBrowseTest() override;

    void initGraphicaly();
    void setStatus(bool waiting, bool details, const QString& text);
    void setUrls(QStringList urls);
    void setProgress(double percentage);
    void showUrlResults(const QList<std::uint64_t>& bytesTransferred,
                        const QList<std::uint32_t>& loadingTimes,
                        const QList<double>& performanceRates, const QStringList& statusNames,
                        bool disabled);
    void placeExternalWindow(QWidget* webViewWindow);

    // The pages are shown in the separate web-view window.
    bool usesExternalWindow = false;
    ui::LiveView* liveView() const { return liveView_; }

    CallRecord record;

private:
    app::ApplicationController* controller_;
    ui::LiveView* liveView_ = nullptr;
};
