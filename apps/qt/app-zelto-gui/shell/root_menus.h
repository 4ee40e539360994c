// RootMenus: the main menu that slides in from the left, 270 x 580. A column
// of six large cells (the account card, the full, speed, browsing and
// streaming tests, the history) above a row of three small coloured cells
// (settings, about, contact). Choosing a cell opens its page through the
// main window (MainWindow::openMenuPage) and shows its title in the top bar.
//
// Cell indexes: 0 to 5 the large cells, 6 to 8 the small ones; 9 is the
// account card while a user is signed in and stands for 0 wherever it picks
// a title or a page.
//
// The main window builds one for the whole run, slides it and forwards the
// pointer entries of its cells; the controller gives it the signed-in user;
// others choose a page by name (selectByName). GUI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class CellRootMenu;
class CellRootMenuShort;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class RootMenus : public QWidget {
    Q_OBJECT

public:
    // Without a main window (the shots) the cells show but open nothing.
    RootMenus(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController* controller);
    ~RootMenus() override;

    // Chooses the first cell whose page is `name` ("account", "full",
    // "speed", "browse", "stream", "history", "parameters", "infos",
    // "contact"); any other name does nothing at all.
    void selectByName(const QString& name);
    // The user card for `name` (shown as plain text) with its two counts;
    // an empty name turns it back into the guest card.
    void setUser(const QString& name, int testsCount, int testsHereCount);
    void refreshAccountCell();
    // The pointer entered the cell or zone `name` (`object`).
    void hoverChanged(const QString& name, QWidget* object);
    // Every cell but the account card back to its own colour.
    void resetStyles();

    // The signed-in user's name; empty for the guest card.
    const QString& userName() const { return userName_; }
    int testsCount() const { return testsCount_; }
    int testsHereCount() const { return testsHereCount_; }
    // The last chosen cell; -1 before the first choice.
    int currentIndex() const { return currentIndex_; }

public slots:
    // Hides the main window's page transition, then opens the page of cell
    // `cellIndex` (-1: the last chosen one, if any).
    void rootMenuSelected(int cellIndex = -1);
    // Rebuilds the titles and cells in the current language and reopens the
    // chosen page.
    void translate();

private:
    void buildForm();

    app::MainWindow* mainWindow_;
    QStringList icons_;
    QStringList titles_;
    QStringList pageNames_;
    int currentIndex_ = -1;
    QString hoveredName_;
    QString userName_;
    int testsCount_ = 0;
    int testsHereCount_ = 0;

    std::array<CellRootMenu*, 6> cells_{};            // CELL_menu_0 .. CELL_menu_5
    std::array<CellRootMenuShort*, 3> shortCells_{};  // CELL_menu_B0 .. CELL_menu_B2
    QWidget* cellsZone_ = nullptr;
    QWidget* backgroundTop_ = nullptr;
    QWidget* backgroundBottom_ = nullptr;
};
