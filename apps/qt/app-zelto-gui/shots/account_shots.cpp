// The account, user and settings pages in the main window: the account page
// as it opens and after a refused creation (titles in red, the strength bar
// drawn), the user card filled from a user record, and the settings page.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "account/page_account.h"
#include "account/page_account_form.h"
#include "account/page_user.h"
#include "app/web_service/models.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

// The window on the menu page `name`, the start-up overlay closed.
std::unique_ptr<app::MainWindow> pageWindow(const QString& name) {
    auto window = mainWindow();
    overlay().showPanel(OverlayMode::Closed, "account page shot");
    window->openMenuPage(name);
    return window;
}

}  // namespace

// Only registers the shots: each entry pairs a name with a function, and no window is built until
// that function is called.
void addAccountShots(ShotList& shots) {
    shots.push_back({"account_page", [] {
                         auto window = pageWindow("account");
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"account_page_refused", [] {
                         auto window = pageWindow("account");
                         PageAccount& page = *app::windowObjects().accountPage;
                         const Ui_PageAccount& form = page.form();
                         form.INPUT_name->setText("new_user");
                         form.INPUT_email->setText("new.user@example");
                         form.INPUT_pwd->setText("abcdEFGH");
                         // One letter shorter than the password above, abcdEFG against abcdEFGH,
                         // so the two fields differ.
                         form.INPUT_confirm->setText("abcdEFG");
                         form.BOX_stay->setChecked(true);
                         // A click made in code runs directly connected slots before it returns,
                         // so the fields must be filled by now and the page has reacted before the
                         // blink is swapped.
                         form.BUTTON_create->click();
                         page.swapBlink();  // the red half of the blink
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"user_page", [] {
                         // Does not go through `pageWindow`, which opens the page at once: here
                         // the root menu is given its user before the page opens.
                         auto window = mainWindow();
                         overlay().showPanel(OverlayMode::Closed, "user page shot");
                         app::windowObjects().rootMenu->setUser("alice_42", 1287, 35);
                         window->openMenuPage("account");
                         app::M_User user;
                         user.setName("alice_42");
                         user.setEmail("alice@example.org");
                         user.setTimezone("Europe/Paris");
                         user.setStayInformed(true);
                         app::M_UserStats& stats = *user.Stats();
                         stats.setTests(1287);
                         // The counts agree with each other and with the root menu: 12 full, 18
                         // speed, 3 browse and 2 stream tests make the 35 on this device, out of
                         // 1287 in all. Change them together, here and in the `setUser` call on
                         // the menu.
                         stats.setTestsOnDevice(35);
                         stats.setTestsOnDeviceFull(12);
                         stats.setTestsOnDeviceSpeed(18);
                         stats.setTestsOnDeviceBrowse(3);
                         stats.setTestsOnDeviceStream(2);
                         // The record is filled completely before the page gets its address. It is
                         // local to this function, while the window is handed on to the caller.
                         app::windowObjects().userPage->setUser(&user);
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"settings_page", [] {
                         // The settings page is opened under the menu name "parameters", not under
                         // the name of the shot.
                         auto window = pageWindow("parameters");
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
