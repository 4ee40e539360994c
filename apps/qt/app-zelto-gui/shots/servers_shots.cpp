// The server choice over the speed page: the pools just received (the
// waiting band over the filter, the count over the left part), and the list
// filtered by "par". The page is fed as the controller feeds it; the globe's
// own window is not part of the main window's picture.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "account/page_servers_list.h"
#include "account/page_servers_list_form.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/info/info_pool.h"
#include "pages/page_speed_test.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

struct ShotPool {
    const char* name;
    const char* type;
    const char* country;
};

constexpr ShotPool kShotPools[] = {
    {"Paris - Example Hosting", "cs", "fr"},
    {"Amsterdam IX", "ips", "nl"},
    {"PARMA Net", "ps", "it"},
    {"Berlin Backbone", "os", "de"},
    {"Lyon Fibre", "ios", "fr"},
    {"London Docklands", "cs", "gb"},
    {"Madrid Centro", "os", "es"},
    {"Zurich Data", "ps", "ch"},
    {"Wien Ring", "ips", "at"},
    {"Bruxelles Nord", "os", "be"},
    {"Oslo Fjord", "cs", "no"},
    {"Stockholm Kista", "ios", "se"},
    {"Warszawa Port", "os", "pl"},
    {"Praha Hub", "ps", "cz"},
};

std::vector<zelto::InfoPool> shotPools() {
    std::vector<zelto::InfoPool> pools;
    int id = 1;
    for (const ShotPool& pool : kShotPools) {
        zelto::InfoPool record;
        (void)record.fromJson(std::string(R"({"poolId":)") + std::to_string(id) + R"(,"name":")" +
                              pool.name + R"(","type":")" + pool.type + R"(","locationCountry":")" +
                              pool.country + R"(","ipV6":)" + (id % 2 == 1 ? "true" : "false") +
                              "}");
        pools.push_back(record);
        ++id;
    }
    return pools;
}

// The speed page's choice with the shot's pools received.
std::unique_ptr<app::MainWindow> serversWindow() {
    auto window = mainWindow();
    app::windowObjects().rootMenu->selectByName("speed");
    PageSpeedTest& speed = *app::windowObjects().speedPage;
    speed.openChooseServer();
    PageServersList& page = *speed.serversList;
    const std::vector<zelto::InfoPool> pools = shotPools();
    page.setPools(pools);
    page.setWaiting(true);
    page.fillList();
    overlay().showPanel(OverlayMode::Closed, "server list shot");
    page.setLoadingText(window->translateKey("MapsRetreivingInfo") + "\n" +
                        QString::number(pools.size()));
    return window;
}

}  // namespace

void addServersListShots(ShotList& shots) {
    shots.push_back({"servers_list_waiting", [] {
                         auto window = serversWindow();
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"servers_list_filtered", [] {
                         auto window = serversWindow();
                         PageServersList& page = *app::windowObjects().speedPage->serversList;
                         page.setWaiting(false);
                         page.setLoadingText(QString());
                         page.form().EDIT_filter->setText("par");
                         // Return filters at once, whatever has the key.
                         QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                         QCoreApplication::sendEvent(page.form().EDIT_filter, &release);
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
