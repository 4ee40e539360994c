// The consent pop-up: the update wording over the main window (the first
// consent is overlay_mode_7), and the frame a page opens in. The page itself
// is a web page in a window of its own, not drawn here.
#include <QLabel>

#include "account/gdpr_ask.h"
#include "account/gdpr_ask_form.h"
#include "app/window/main_window.h"
#include "shell/front_of_all.h"
#include "shell/translated_key.h"
#include "shots/shot.h"

namespace shots {

void addConsentShots(ShotList& shots) {
    shots.push_back({"consent_update", [] {
                         auto window = mainWindow();
                         overlay().showPanel(OverlayMode::Consent, "false");
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"consent_page_frame", [] {
                         auto popup = std::make_unique<GDPRask>(nullptr, nullptr, nullptr);
                         popup->setUpdate(true);
                         // The page's frame and title as a link opens them.
                         const Ui_GDPRask& form = popup->form();
                         form.ZONE_webview->show();
                         form.TXT_title_webview->setText(
                             shell::translatedKey(nullptr, "BPrivacyPolicy"));
                         return std::unique_ptr<QWidget>(std::move(popup));
                     }});
}

}  // namespace shots
