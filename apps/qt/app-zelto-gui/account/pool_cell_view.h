// PoolCellView: one 35-pixel row of the server choice. It shows a pool (the
// picture of its kind, its name, a green IPv6 sign, its country's flag) or
// the automatic choice. Hovering a list row asks the server choice page to
// turn the globe to its pool; a click hands the choice to the speed page and
// the controller, and starts the test in the full and speed test modes.
//
// Cells are used in three places: the rows of the page's list (row 0 and
// up), the page's fixed automatic cell and the globe window's compact list
// (both row -1, which never turns the globe).
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "engine/api/info/info_pool.h"
#include "shell/widget_with_mouse.h"

class QFrame;
class QHBoxLayout;
class QHoverSensitiveButton;
class QLabel;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace Ui {

// The cell's widgets, built in code: the strip button at the bottom, the
// row of picture, name, IPv6 sign and flag over it (transparent for the
// mouse, so the whole strip acts as the button), a 3-pixel separator on top.
class PoolCellView {
public:
    void setupUi(QWidget* cell);

    QHoverSensitiveButton* BUTTON_cell = nullptr;
    QWidget* horizontal_chooseServer = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* PICT_chooseServer = nullptr;
    QLabel* TXT_chooseServer = nullptr;
    QLabel* LOGO_IPv6_chooseServer = nullptr;
    QLabel* FLAG_chooseServer = nullptr;
    QFrame* MISERY_band = nullptr;
};

}  // namespace Ui

class PoolCellView : public QWidgetWithMouse {
    Q_OBJECT

public:
    explicit PoolCellView(QWidget* parent = nullptr);
    ~PoolCellView() override;

    // Before setAutomatic, which translates through the main window.
    void setContext(app::ApplicationController* controller, app::MainWindow* mainWindow, int row);
    // Shows `pool` at `width` pixels and keeps a copy of it.
    void setPool(const zelto::InfoPool& pool, int width);
    // Shows the automatic choice at `width` pixels; the cell holds no pool.
    void setAutomatic(int width);

    // From BUTTON_cell; the name is always empty.
    void mouseEnter(QString name) override;
    void mouseLeave(QString name) override;
    void mouseClick(QString name) override;

    const std::optional<zelto::InfoPool>& pool() const { return pool_; }
    int row() const { return row_; }
    const Ui::PoolCellView& form() const { return *ui; }

private:
    void fixWidth(int width);

    std::optional<zelto::InfoPool> pool_;
    std::unique_ptr<Ui::PoolCellView> ui;
    app::ApplicationController* controller = nullptr;
    app::MainWindow* mainWindow = nullptr;
    int row_ = -1;
};
