// PageUser: the signed-in user's card. This is the part the core calls;
// the page itself comes with its form.
#pragma once

#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// The signed-in user's card.
class PageUser : public QWidget {
public:
    PageUser(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~PageUser() override;

    // Fills the card from the controller's user record.
    void setUser();

    CallRecord record;
};
