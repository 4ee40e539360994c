// PageAccount: login and registration. This is the part the core calls;
// the page itself comes with its form.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// Login and registration.
class PageAccount : public QWidget {
public:
    PageAccount(QWidget* parent, app::ApplicationController* controller,
                app::MainWindow* mainWindow);
    ~PageAccount() override;

    void stopBlink();
    void applyLogin(bool ok);
    void applyRegistration();
    void showRegisterErrors(const QString& message);

    CallRecord record;
};
