// The browsing page inside a main window on a scripted engine
// (WindowFixture): pages made as the main window makes them, for a given
// pending action and launch type.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QString>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "pages/page_browse_test.h"
#include "shell/svg_view.h"

namespace zelto_gui_test {

class BrowsePageFixture : public WindowFixture {
protected:
    using Controller = app::ApplicationController;

    // A new page in the page area, in place of the one before; by default as
    // the menu opens it.
    PageBrowseTest& makePage(Controller::AppType action = Controller::Gui,
                             Controller::cliType launch = Controller::Browse) {
        delete objects().browsePage.data();
        controller().pendingAction = action;
        controller().requestedTestType = launch;
        auto* page = new PageBrowseTest(window->form().encapsuler, window.get(), &controller());
        objects().browsePage = page;
        return *page;
    }
    PageBrowseTest& page() { return *objects().browsePage; }
    const Ui::BrowseTest& form() { return page().form(); }
    Ui::BrowseCard card(int index) { return form().cards()[static_cast<std::size_t>(index)]; }

    // The colour of a card's corner triangle as drawn.
    static QColor cornerColour(const Ui::BrowseCard& card) {
        return card.background->grab().toImage().pixelColor(180, 25);
    }
    // The colour of a card's right outline as drawn.
    static QColor outlineColour(const Ui::BrowseCard& card) {
        return card.background->grab().toImage().pixelColor(190, 100);
    }
};

}  // namespace zelto_gui_test
