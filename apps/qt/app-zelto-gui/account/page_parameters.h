// PageParameters: the settings page. This is the part the core calls;
// the page itself comes with its form.
#pragma once

#include <QWidget>

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// The settings page.
class PageParameters : public QWidget {
public:
    PageParameters(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageParameters() override;
};
