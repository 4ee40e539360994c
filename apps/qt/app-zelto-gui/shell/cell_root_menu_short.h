// CellRootMenuShort: one small cell of the root menu's bottom row (settings,
// about, contact): an icon-font glyph over a flat button. Clicking it
// chooses its index in the owning RootMenus.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class RootMenus;

class CellRootMenuShort : public QWidget {
    Q_OBJECT

public:
    explicit CellRootMenuShort(QWidget* parent);
    ~CellRootMenuShort() override;

    // Shows `glyph` for the cell `index` of `menu`; `text` is not shown.
    void setCell(RootMenus* menu, int index, const QString& glyph, const QString& text);

    int index() const { return index_; }

public slots:
    // Chooses this cell in its menu (the argument is unused).
    void clicked(bool checked);

private:
    RootMenus* menu_ = nullptr;
    int index_ = 0;
    QLabel* glyph_;
    QPushButton* button_;
};
