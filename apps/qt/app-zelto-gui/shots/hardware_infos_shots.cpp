// The device and network panel over the start page, as the pointer on the
// bottom bar's device logo opens it, with fixed figures: a Debian computer
// on Ethernet with both IP families, and the same without IPv6.
#include "account/hardware_infos.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

std::unique_ptr<QWidget> infosWindow(bool withIpv6) {
    auto window = mainWindow();
    app::windowObjects().rootMenu->selectByName("parameters");
    overlay().showPanel(OverlayMode::Closed, "information panel shot");
    window->swapHardwareInfo(true, true);
    HardwareInfos& panel = *app::windowObjects().hardwareInfos;
    panel.setSystem("Linux", "Debian", "12", "Linux / 6.1.0-27-amd64",
                    "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", "x86_64", true, quint64{16} << 30,
                    8, 1900, "20KGS0BU00 / LENOVO");
    panel.setNetwork(2003, "Intel Corporation Ethernet Connection I219-LM [enp0s31f6]",
                     "192.168.1.20", "192.168.1.1", "203.0.113.7", "Example Telecom", "AS64500",
                     "FR", "7.113.0.203.dsl.example.net", withIpv6 ? "2001:db8:4:1::7" : "",
                     "Example Telecom", "AS64500", "FR");
    settle();
    return std::unique_ptr<QWidget>(std::move(window));
}

}  // namespace

void addHardwareInfosShots(ShotList& shots) {
    shots.push_back({"infos_panel", [] { return infosWindow(true); }});
    shots.push_back({"infos_panel_ipv4_only", [] { return infosWindow(false); }});
}

}  // namespace shots
