// The application controller's status displays: the location text, the
// network part of the information panel and the bottom bar, the user card
// with the crash-reporting user, and the ends of the account requests.
#include <QColor>

#include "account/hardware_infos.h"
#include "account/location/coos_tooltip.h"
#include "account/location/page_coos_choice.h"
#include "account/page_account.h"
#include "account/page_contact.h"
#include "account/page_user.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/crash/crash_reporting.h"
#include "app/stores/settings_database.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/motion.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"

namespace app {

void ApplicationController::drawReverseGeocode() {
    drawReverseGeocode(true);
}

// The text starts as the no-location warning and is replaced only by an address for the stored
// mode. When "autoGeo" is "false", no manual address is known, but both "lat" and "lng" are
// stored, no branch applies and the warning is what gets drawn. The flag chooses which address an
// open choice page receives and has no effect on the bar or the tooltip.
void ApplicationController::drawReverseGeocode(bool isAutoInPageCoosChoice) {
    QString text = translate("WarningNoLocation");
    const QString autoGeo = storedValue("autoGeo");
    if (autoGeo == "true" && !webServices->automaticAddress().isEmpty()) {
        text = webServices->automaticAddress();
    } else if (autoGeo == "false" && !webServices->manualAddress().isEmpty()) {
        text = webServices->manualAddress();
    } else if (autoGeo == "false" &&
               (storedValue("lat").isEmpty() || storedValue("lng").isEmpty())) {
        // Manual mode with neither an address nor a complete pair of coordinates has nothing to
        // show, so the stored mode itself is switched to automatic. This lasts beyond the drawing:
        // later calls take the first branch as soon as an automatic address is there.
        settingsStore->setValue("autoGeo", "true");
        if (const M_GetReverseGeocodeResponse* reply = webServices->reverseGeocodeReply()) {
            text = reply->FullAddress();
        }
    }

    WindowObjects& objects = windowObjects();
    // While the choice page is open it alone is updated. The return leaves the bottom bar and the
    // tooltip as they were, so they need another call once the page is closed.
    if (objects.coosChoiceOpen && objects.coosChoicePage) {
        objects.coosChoicePage->setAddress(isAutoInPageCoosChoice ? webServices->automaticAddress()
                                                                  : webServices->manualAddress());
        return;
    }
    // Read again instead of reusing autoGeo, because the last branch above may just have stored
    // "true"; the old value would label an automatic address as manual.
    const bool automatic = storedValue("autoGeo") == "true";
    if (objects.bottomBar) {
        objects.bottomBar->setLocationInfo(text, translate(automatic ? "Auto" : "Manual"));
    }
    if (objects.coosTooltip) {
        objects.coosTooltip->setSource(automatic ? "GeoIp" : "Human");
    }
}

void ApplicationController::refreshNetworkInfo() {
    const zelto::Network network = engineAccess().network();
    const std::optional<zelto::NetworkIp> v4 = network.ipV4();
    const std::optional<zelto::NetworkIp> v6 = network.ipV6();
    // An IP version the network lacks becomes a default NetworkIp, so the calls below can read
    // both without a check each time.
    const zelto::NetworkIp ipv4 = v4 ? *v4 : zelto::NetworkIp();
    const zelto::NetworkIp ipv6 = v6 ? *v6 : zelto::NetworkIp();
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    const int type = static_cast<int>(network.type());

    // Both arguments go into one arg() call, which replaces them in a single pass: a "%2" inside
    // the controller's name is not taken for a placeholder.
    const QString description =
        QString("%1 [%2]").arg(text(network.controllerName()), text(network.name()));
    if (HardwareInfos* panel = windowObjects().hardwareInfos) {
        panel->setNetwork(type, description, text(ipv4.addressLocal()), text(ipv4.addressGateway()),
                          text(ipv4.address()), text(ipv4.ispName()), text(ipv4.asn()),
                          text(ipv4.ispCountry()), text(ipv4.addressReverse()),
                          text(ipv6.address()), text(ipv6.ispName()), text(ipv6.asn()),
                          text(ipv6.ispCountry()), network.ipDefaultStack(), {}, {});
    }

    QString provider;
    QString technology;
    if (!ipv4.ispName().empty()) {
        provider = text(ipv4.ispName());
        technology = text(ipv4.technology());
        // IPv4 leads, and IPv6 is added only when its provider differs. Providers "A" and "B" give
        // "A / B", with the technologies joined in the same order; "A" twice gives "A" and the
        // IPv4 technology alone. With no provider at all both strings stay empty and the bar is
        // still updated, which replaces the earlier network's text.
        if (!ipv6.ispName().empty() && ipv6.ispName() != ipv4.ispName()) {
            provider += " / " + text(ipv6.ispName());
            technology += " / " + text(ipv6.technology());
        }
    } else if (!ipv6.ispName().empty()) {
        provider = text(ipv6.ispName());
        technology = text(ipv6.technology());
    }
    if (RootMenuBottom* bar = windowObjects().bottomBar) {
        bar->setNetworkInfo(type, provider, technology);
    }
}

// The crash-reporting user comes from the hello reply when there is one, and then `name` reaches
// only the menu. Without a reply the crash user has a username but no id or email. The two counts
// are for the menu alone.
void ApplicationController::updateUser(const QString& name, int tests, int testsOnDevice) {
    crash::User user;
    if (const M_HelloResponseApp* hello = webServices->helloReply()) {
        user.id = QString::number(hello->User()->ID()).toStdString();
        user.username = hello->User()->Name().toStdString();
        user.email = hello->User()->Email().toStdString();
    } else {
        user.username = name.toStdString();
    }
    user.ipAddress = "{{auto}}";
    crash::setUser(user);
    if (RootMenus* menu = windowObjects().rootMenu) {
        menu->setUser(name, tests, testsOnDevice);
    }
}

void ApplicationController::loginResult(bool ok) {
    // The account page hears of both outcomes; everything after the check below belongs to a
    // successful login.
    if (PageAccount* account = windowObjects().accountPage) {
        account->applyLogin(ok);
    }
    if (!ok) {
        return;
    }
    // Without a hello reply the user card keeps its content, but the program still moves on to the
    // last test page.
    if (const M_HelloResponseApp* hello = webServices->helloReply()) {
        updateUser(hello->User()->Name(), static_cast<int>(hello->User()->Stats()->Tests()),
                   static_cast<int>(hello->User()->Stats()->TestsOnDevice()));
    }
    mainWindow->motionController()->startTransition(0);
    mainWindow->showPage(PageCode::LastTestType);
}

void ApplicationController::userRenewed() {
    const M_HelloResponseApp* hello = webServices->helloReply();
    // The null test has to stay first, since the last condition goes through the pointer. A
    // missing stored identity or an empty name leaves the menu, the crash user and the user page
    // untouched.
    if (hello == nullptr || storedValue("Identity").isEmpty() || hello->User()->Name().isEmpty()) {
        return;
    }
    const M_User* user = hello->User();
    updateUser(user->Name(), static_cast<int>(user->Stats()->Tests()),
               static_cast<int>(user->Stats()->TestsOnDevice()));
    if (PageUser* card = windowObjects().userPage) {
        card->setUser(user);
    }
}

// With no account page the result is dropped. `message` is used only when the registration failed.
void ApplicationController::registrationResult(bool ok, const QString& message) {
    PageAccount* account = windowObjects().accountPage;
    if (account == nullptr) {
        return;
    }
    if (ok) {
        account->applyRegistration();
    } else {
        account->showRegisterErrors(message);
    }
}

void ApplicationController::contactSent(bool ok) {
    FrontOfAll* overlay = windowObjects().overlay;
    if (ok) {
        mainWindow->setCurrentPageCode(PageCode::None);
        // The colour becomes "#94c11c", as name() writes 148, 193 and 28 in hexadecimal.
        overlay->showPanel(OverlayMode::Toast,
                           "<font size=12 color=" + QColor(148, 193, 28).name() + ">" +
                               translate("ContactSent") + "</font><br/><br/>" +
                               translate("ContactResponse"));
        // The message is gone with the ticket, so that it is not taken for
        // one still to send.
        if (PageContact* contact = windowObjects().contactPage) {
            contact->clearSentMessage();
        }
    } else {
        // On failure the contact page is not cleared, so what the user wrote is still there for
        // another try.
        windowObjects().bottomBar->setTestRunning(false);
        overlay->showPanel(OverlayMode::FullWindowError,
                           errorText(ZeltoAppErrorEngineAuthorizationFailure));
        overlay->setActionButton(ZeltoAppErrorEngineAuthorizationFailure);
    }
    // Either way the ticket's end leaves the top bar without a title.
    if (RootMenuTop* topBar = windowObjects().topBar) {
        topBar->setTitle(QString());
    }
}

void ApplicationController::showCantSignIn() {
    windowObjects().overlay->showPanel(OverlayMode::MessageBox, translate("CantSignIn"));
}

}  // namespace app
