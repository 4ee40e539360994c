// The application's event routing: the hidden key sequence, the window's
// focus, pointer entries for the hover dispatch, and events without receiver.
#include "app/startup/application.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"

namespace {

using zelto_gui_test::WindowFixture;

class Routing : public WindowFixture {
protected:
    // Routes `event` to an object of that name; whether it was delivered.
    bool route(const char* name, QEvent&& event) {
        QObject receiver;
        receiver.setObjectName(name);
        bool delivered = false;
        EXPECT_TRUE(app::Application::route(&receiver, &event, [&](QObject*, QEvent*) {
            delivered = true;
            return false;
        }));
        return delivered;
    }
    void typeKeys(const QString& keys) {
        for (const QChar key : keys) {
            route("MainWindowWindow",
                  QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(key)));
        }
    }

    zelto_test::ScopedEnv hiddenKeys{"ZELTO_HIDDEN_KEYS", "zeltoquit"};
};

TEST_F(Routing, AWrongKeyRestartsTheHiddenSequence) {
    typeKeys("zelt");
    EXPECT_EQ(app::hiddenKeyPosition(), 4u);
    typeKeys("x");
    EXPECT_EQ(app::hiddenKeyPosition(), 0u);
    typeKeys("zeltoqui");
    EXPECT_EQ(app::hiddenKeyPosition(), 8u);
    // Keys on another object do not count.
    route("MainWindow", QKeyEvent(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier, "t"));
    EXPECT_EQ(app::hiddenKeyPosition(), 8u);
    typeKeys("a");
    EXPECT_EQ(app::hiddenKeyPosition(), 0u);
}

TEST_F(Routing, TheWholeHiddenSequenceEndsTheProcessAtOnce) {
    EXPECT_EXIT(typeKeys("zeltoquit"), testing::ExitedWithCode(0), "");
}

TEST_F(Routing, TheNativeWindowsFocusSetsTheWindowActiveFlag) {
    EXPECT_TRUE(route("MainWindowWindow", QFocusEvent(QEvent::FocusOut)));
    EXPECT_FALSE(window->windowActive);
    route("MainWindowWindow", QFocusEvent(QEvent::FocusIn));
    EXPECT_TRUE(window->windowActive);
    route("OtherWindow", QFocusEvent(QEvent::FocusOut));
    EXPECT_TRUE(window->windowActive);
}

TEST_F(Routing, PointerEntriesReachTheBarsAndTheMenuByName) {
    struct Case {
        const char* name;
        bool top, menu, bottom;
    };
    for (const Case& c :
         {Case{"BUTTON_rootMenu", true, false, false}, Case{"BACK_history", true, false, false},
          Case{"CELL_menu_B2", false, true, false}, Case{"ZONE_encapsuler", false, false, true},
          Case{"LOGO_menuBottom_infos", false, false, true},
          Case{"ZONE_other", false, false, false}}) {
        SCOPED_TRACE(c.name);
        // Each bar reads its clock for each entry it takes; the menu styles
        // the cell entered.
        int topEntries = 0;
        int bottomEntries = 0;
        topBar().setClock([&topEntries] {
            ++topEntries;
            return QDateTime::currentDateTime();
        });
        bottomBar().setClock([&bottomEntries] {
            ++bottomEntries;
            return QDateTime::currentDateTime();
        });
        QWidget entered;
        entered.setObjectName(c.name);
        QEvent enter(QEvent::Enter);
        EXPECT_TRUE(
            app::Application::route(&entered, &enter, [](QObject*, QEvent*) { return true; }));
        EXPECT_EQ(topEntries > 0, c.top);
        EXPECT_EQ(!entered.styleSheet().isEmpty(), c.menu);
        EXPECT_EQ(bottomEntries > 0, c.bottom);
    }
}

TEST_F(Routing, AnEventWithoutReceiverIsNotDelivered) {
    QEvent event(QEvent::Enter);
    bool delivered = false;
    EXPECT_TRUE(app::Application::route(nullptr, &event, [&](QObject*, QEvent*) {
        delivered = true;
        return true;
    }));
    EXPECT_FALSE(delivered);
}

}  // namespace
