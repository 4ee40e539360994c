// The server choice: the list embedded in the speed page and the separate
// frameless window with its globe. This is the part the core calls; the list,
// the globe and the map come with the server choice.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/api/info/info_pool.h"
#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageServersList : public QWidget {
public:
    PageServersList(QWidget* parent, app::MainWindow* mainWindow,
                    app::ApplicationController* controller);
    ~PageServersList() override;

    void setPools(std::vector<zelto::InfoPool> pools);
    void setWaiting(bool waiting);
    void fillList();
    void setLoadingText(const QString& text);
    void showChoice();
    int count() const { return rows_; }
    void placeGlobeWindow(QWidget* globeWindow);
    void releaseGlobe();
    // Repaints the globe (the main window calls it on mouse moves).
    void updateGlobe();

    // The label under the globe window; it holds the globe's still picture
    // while a panel or the menu slides over it.
    QLabel* globeZone;

    CallRecord record;

private:
    std::vector<zelto::InfoPool> pools_;
    int rows_ = 0;
};
