// The overlay inside a main window on a scripted engine (WindowFixture), with
// the start-up screen the window opens with already closed.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_top.h"

namespace zelto_gui_test {

class OverlayFixture : public WindowFixture {
protected:
    OverlayFixture() { overlay().showPanel(OverlayMode::Closed, "start-up screen closed"); }

    static const shell::FrontOfAllForm& form() { return overlay().form(); }
    QWidget& container() const { return *window->form().frontOfAll; }
    // The overlay's container lies above the bottom bar among the window's
    // zones.
    bool aboveBottomBar() const {
        const QObjectList& zones = window->form().centralWidget->children();
        return zones.indexOf(window->form().frontOfAll) >
               zones.indexOf(window->form().rootMenuBottom);
    }
    static bool shown(const QWidget* widget) { return !widget->isHidden(); }
    // The top bar's page title and subtitle as shown.
    QString topTitle() const { return topBar().findChild<QLabel*>("TXT_menuTop_title")->text(); }
    QString topSubtitle() const {
        return topBar().findChild<QLabel*>("TXT_menuTop_subtitle")->text();
    }
};

}  // namespace zelto_gui_test
