// CellRootMenuShort: one small cell of the root menu's bottom row (settings,
// about, contact): an icon-font glyph over the cell's button (RootMenuCell).
#pragma once

#include <QString>

#include "shell/root_menu_cell.h"

class QLabel;
class RootMenus;

class CellRootMenuShort : public RootMenuCell {
    Q_OBJECT

public:
    explicit CellRootMenuShort(QWidget* parent);
    ~CellRootMenuShort() override;

    // Shows `glyph` for the cell `index` of `menu`; `text` is not shown.
    void setCell(RootMenus* menu, int index, const QString& glyph, const QString& text);

private:
    QLabel* glyph_;
};
