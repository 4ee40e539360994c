// RootMenus: the root menu with the user card and the page cells. This is the
// part the core calls; the menu's form comes with the shell. Choosing a cell
// opens its page through the main window (MainWindow::openMenuPage).
#pragma once

#include <QString>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class RootMenus : public QWidget {
public:
    RootMenus(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~RootMenus() override;

    // Opens the page of the cell named so ("full", "speed", "browse",
    // "stream", "history", "account", ...).
    void selectByName(const QString& name);
    void setUser(const QString& name, int testsCount, int testsHereCount);
    void resetStyles();
    void hoverChanged(const QString& name, QWidget* object);

    // The signed-in user's name; empty for the guest card.
    const QString& userName() const { return userName_; }

    CallRecord record;

private:
    app::MainWindow* mainWindow_;
    QString userName_;
};
