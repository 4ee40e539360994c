// The contact page in the main window, as it opens, after a refused send
// (titles in red, fields in the red half of their blink) and once sent, and
// the about page in both of its states. The about page is shown on its own:
// without a main window it starts no web engine, so its web-view zones stay
// empty.
#include <QLineEdit>
#include <QPushButton>

#include "account/page_contact.h"
#include "account/page_contact_form.h"
#include "account/page_info.h"
#include "account/page_info_form.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

std::unique_ptr<app::MainWindow> contactWindow() {
    auto window = mainWindow();
    overlay().showPanel(OverlayMode::Closed, "contact page shot");
    window->openMenuPage("contact");
    return window;
}

}  // namespace

void addInfoPagesShots(ShotList& shots) {
    shots.push_back({"contact_page", [] {
                         auto window = contactWindow();
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"contact_page_refused", [] {
                         auto window = contactWindow();
                         PageContact& page = *app::windowObjects().contactPage;
                         const Ui_PageContact& form = page.form();
                         form.INPUT_name->setText("Camille");
                         form.INPUT_email->setText("camille@example");
                         form.BUTTON_send->click();
                         page.swapBlink();  // the red half of the blink
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"contact_page_sent", [] {
                         // The service took the ticket: the toast over the
                         // page, which keeps its title and loses the message.
                         auto window = mainWindow();
                         overlay().showPanel(OverlayMode::Closed, "contact page shot");
                         app::windowObjects().rootMenu->selectByName("contact");
                         const Ui_PageContact& form = app::windowObjects().contactPage->form();
                         form.INPUT_name->setText("Camille");
                         form.INPUT_email->setText("camille@example.org");
                         form.INPUT_message->setText("The speed test stops at 90 %.");
                         window->controller()->contactSent(true);
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"about_page", [] {
                         return std::unique_ptr<QWidget>(
                             std::make_unique<PageInfo>(nullptr, nullptr, nullptr));
                     }});
    shots.push_back({"about_page_licence", [] {
                         auto page = std::make_unique<PageInfo>(nullptr, nullptr, nullptr);
                         page->form().BUTTON_contract->click();
                         return std::unique_ptr<QWidget>(std::move(page));
                     }});
}

}  // namespace shots
