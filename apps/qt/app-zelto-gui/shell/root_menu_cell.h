// RootMenuCell: what the large and the small cells of the root menu share: a
// flat button that takes every click and hover, and the menu and index the
// cell was set up for; a click on the button chooses that index in the menu.
#pragma once

#include <QRect>
#include <QWidget>

class QPushButton;
class RootMenus;

class RootMenuCell : public QWidget {
    Q_OBJECT

public:
    int index() const { return index_; }

public slots:
    // Chooses this cell in its menu (the argument is unused).
    void clicked(bool checked);

protected:
    explicit RootMenuCell(QWidget* parent);

    // The cell's button, `name` at `geometry`, its clicks connected.
    QPushButton* addButton(const char* name, const QRect& geometry);
    void setChoice(RootMenus* menu, int index);

private:
    RootMenus* menu_ = nullptr;
    int index_ = 0;
};
