// The account, contact, about and settings pages. This is the part the core
// calls; the pages' forms come with the account pages.
#pragma once

#include <QLabel>
#include <QString>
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

// The support-ticket form.
class PageContact : public QWidget {
public:
    PageContact(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageContact() override;

    void beforeValid();

    CallRecord record;
};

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

// The settings page.
class PageParameters : public QWidget {
public:
    PageParameters(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageParameters() override;
};
