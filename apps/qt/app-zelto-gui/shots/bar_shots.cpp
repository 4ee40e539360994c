// The bars and the root menu, built without a main window: the top bar in
// its test modes and with the history tabs, the bottom bar for each network
// type, the root menu for a guest, a signed-in user and under the pointer.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>

#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

// The English texts shipped beside the program, installed once.
void useShippedTexts() {
    static QTranslator* texts = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QCoreApplication::applicationDirPath() +
                             "/translations/zeltoGui_en.qm")) {
            QCoreApplication::installTranslator(translator);
        }
        return translator;
    }();
    (void)texts;
}

// A widget on screen has been polished, so that a later change of a style
// sheet reaches the children it styles, as it does in the program.
template <typename Widget>
std::unique_ptr<Widget> onScreen(std::unique_ptr<Widget> widget) {
    widget->ensurePolished();
    return widget;
}

std::unique_ptr<RootMenuTop> topBar(zelto::TestType mode, const QString& title) {
    useShippedTexts();
    auto bar = onScreen(std::make_unique<RootMenuTop>(nullptr, nullptr, nullptr));
    bar->setTitle(title);
    bar->setVersionText("v2.15.12", QString());
    bar->showHistoryTabs(false);
    bar->setMode(mode);
    bar->resetProgressIcons();
    return bar;
}

std::unique_ptr<RootMenuBottom> bottomBar(int networkType, const QString& provider) {
    useShippedTexts();
    auto bar = onScreen(std::make_unique<RootMenuBottom>(nullptr, nullptr, nullptr));
    bar->setNetworkInfo(networkType, provider, QString());
    bar->setHardwareInfo("Debian GNU/Linux", "12", "linux / 6.1.0-18-amd64", "#zelto");
    bar->setLocationInfo("12 Rue des Lilas, 69003 Lyon, Auvergne-Rhone-Alpes, France", "GeoIp");
    return bar;
}

std::unique_ptr<RootMenus> rootMenu() {
    useShippedTexts();
    auto menu = onScreen(std::make_unique<RootMenus>(nullptr, nullptr, nullptr));
    // The look the main window gives the cells as the menu slides in.
    menu->resetStyles();
    return menu;
}

}  // namespace

void addBarShots(ShotList& shots) {
    shots.push_back({"top_bar_mode_0", [] { return topBar(zelto::TestType::None, "About"); }});
    shots.push_back({"top_bar_mode_4", [] {
                         // Download done (blue), upload running (lime), latency to come.
                         auto bar = topBar(zelto::TestType::Speed, "Speed test");
                         bar->showTestEvent(32400);
                         bar->showTestEvent(33030);
                         bar->setMenuButtonState("stop");
                         return bar;
                     }});
    shots.push_back({"top_bar_mode_7", [] {
                         auto bar = topBar(zelto::TestType::Full, "Full test");
                         bar->showTestEvent(32400);
                         bar->showTestEvent(33400);
                         bar->showTestEvent(34410);
                         bar->showTestEvent(35010);
                         bar->setMenuButtonState("stopOver");
                         return bar;
                     }});
    shots.push_back({"top_bar_history_tabs", [] {
                         auto bar = topBar(zelto::TestType::None, "History");
                         bar->hideProgress();
                         bar->clicSpeed(true);
                         bar->showHistoryTabs(true);
                         return bar;
                     }});

    struct Network {
        int type;
        const char* provider;
    };
    for (const Network& network :
         {Network{2000, ""}, Network{2001, "Fibrelink"}, Network{2002, "Mobilo"},
          Network{2003, "Fibrelink"}, Network{2010, "Tunnelnet"}}) {
        shots.push_back({QString("bottom_bar_network_%1").arg(network.type),
                         [network] { return bottomBar(network.type, network.provider); }});
    }
    shots.push_back({"bottom_bar_test_running", [] {
                         auto bar = bottomBar(2003, "Fibrelink");
                         bar->setTestRunning(true);
                         return bar;
                     }});

    shots.push_back({"root_menu_guest", [] { return rootMenu(); }});
    shots.push_back({"root_menu_signed_in", [] {
                         auto menu = rootMenu();
                         menu->setUser("Camille", 128, 12);
                         return menu;
                     }});
    // A new account: one test, counted in the singular.
    shots.push_back({"root_menu_signed_in_one_test", [] {
                         auto menu = rootMenu();
                         menu->setUser("Camille", 1, 1);
                         return menu;
                     }});
    shots.push_back({"root_menu_hovered", [] {
                         auto menu = rootMenu();
                         menu->hoverChanged("CELL_menu_2",
                                            menu->findChild<QWidget*>("CELL_menu_2"));
                         QGuiApplication::restoreOverrideCursor();
                         return menu;
                     }});
}

}  // namespace shots
