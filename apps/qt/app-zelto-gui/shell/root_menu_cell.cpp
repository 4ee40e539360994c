/*
 * Wires a cell's flat button to its menu: addButton connects the click, setChoice stores the
 * target, and clicked passes the stored index on.
 */
#include "shell/root_menu_cell.h"

#include <QPushButton>

#include "shell/root_menus.h"

RootMenuCell::RootMenuCell(QWidget* parent) : QWidget(parent) {}

QPushButton* RootMenuCell::addButton(const char* name, const QRect& geometry) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    connect(button, &QPushButton::clicked, this, &RootMenuCell::clicked);
    return button;
}

void RootMenuCell::setChoice(RootMenus* menu, int index) {
    menu_ = menu;
    index_ = index;
}

void RootMenuCell::clicked(bool) {
    // Until setChoice has run there is no menu, and a click does nothing.
    if (menu_ != nullptr) {
        menu_->rootMenuSelected(index_);
    }
}
