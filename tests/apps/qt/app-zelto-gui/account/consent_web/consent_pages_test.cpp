// The consent pop-up's pages in the embedded web engine: the links load the
// privacy policy and the terms over https from the site setting (a loopback
// peer here) into the separate window over ZONE_popup, which follows the main
// window while a page is shown; closing the page or accepting hides or closes
// that window. The web engine is a chromium of its own, started once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <string>

#include "account/gdpr_ask.h"
#include "account/gdpr_ask_form.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/qt_printers.h"
#include "apps/support/web_engine_test.h"
#include "shell/motion.h"
#include "support/peers/http_peer.h"
#include "support/scoped_env.h"

namespace {

using zelto_gui_test::AskedAddresses;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::RecordedRequest;
using zelto_test::peers::Reply;

Reply page(const RecordedRequest& request) {
    const std::string title = request.target.starts_with("/pp?") ? "Privacy" : "Terms";
    Reply reply = Reply::ok("<html><head><title>" + title + "</title></head><body><h1>" + title +
                            "</h1></body></html>");
    reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return reply;
}

class ConsentPages : public zelto_gui_test::WindowFixture {
protected:
    ConsentPages() { site.set_handler(page); }

    // "https://127.0.0.1:<port>", as a deployment gives it.
    static std::string siteBase(const HttpPeer& peer) {
        std::string base = peer.url("/");
        base.pop_back();
        return base;
    }

    bool shows(QWebEngineView* view, const QString& title) {
        return QTest::qWaitFor([&] { return view->title() == title; }, 60000);
    }

    QPoint popupZoneOnScreen() const {
        return overlay().gdprPanel->form().ZONE_popup->mapToGlobal(QPoint(0, 0));
    }

    HttpPeer site{{.tls = true}};
    zelto_test::ScopedEnv siteUrl{"ZELTO_SITE_URL", siteBase(site)};
    // The site's certificate comes from the test CA: the web view accepts it
    // only because the program trusts that authority, as a deployment's own.
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", site.ca()->ca_file()};
    AskedAddresses asked;
};

TEST_F(ConsentPages, LinksShowThePagesOverThePopUpUntilClosedOrAccepted) {
    window->show();
    controller().settingsStore->setValue("GDPR", "");
    controller().startupSteps = {"GDPR"};
    controller().webServices->returnWebservice("getAppConfig", "{}",
                                               R"({"EULAVersion":"5","NewApp":{"Version":""}})", 0);
    ASSERT_EQ(overlay().mode(), OverlayMode::Consent);
    GDPRask* popup = overlay().gdprPanel;
    const Ui_GDPRask& form = popup->form();
    const QString base = QString::fromStdString(siteBase(site));

    QTest::mouseClick(form.BUTTON_GDPR_privacy, Qt::LeftButton);
    QWebEngineView* view = popup->view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shows(view, "Privacy"));
    EXPECT_TRUE(asked.contains(base + "/pp?lang=en&nobg=true&style=light"));
    EXPECT_EQ(site.requests().front().target, "/pp?lang=en&nobg=true&style=light");
    NoBorderWindow* pages = objects().webViewWindow;
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(view->window(), pages) << "the view lives in the separate window";
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->pos(), popupZoneOnScreen());
    EXPECT_FALSE(form.ZONE_webview->isHidden());
    EXPECT_EQ(form.TXT_title_webview->text(), "BPrivacyPolicy");

    // The main window moves: the page follows it.
    window->move(window->pos() + QPoint(40, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages->pos() == popupZoneOnScreen(); }, 10000));

    QTest::mouseClick(form.BUTTON_GDPR_terms, Qt::LeftButton);
    EXPECT_EQ(popup->view(), view) << "one view for both pages";
    ASSERT_TRUE(shows(view, "Terms"));
    EXPECT_TRUE(asked.contains(base + "/eula?lang=en&nobg=true&style=light"));
    EXPECT_EQ(form.TXT_title_webview->text(), "BGeneralTermsOfService");

    // Closed: hidden, and no longer moved with the main window.
    QTest::mouseClick(form.BUTTON_close, Qt::LeftButton);
    EXPECT_FALSE(pages->isVisible());
    EXPECT_TRUE(form.ZONE_webview->isHidden());
    const QPoint left = pages->pos();
    window->move(window->pos() + QPoint(-40, -30));
    QTest::qWait(0);
    EXPECT_EQ(pages->pos(), left);

    // Accepting while a page is shown closes the separate window too.
    QTest::mouseClick(form.BUTTON_GDPR_privacy, Qt::LeftButton);
    EXPECT_TRUE(pages->isVisible());
    QTest::mouseClick(form.BUTTON_GDPR_yes, Qt::LeftButton);
    EXPECT_EQ(objects().webViewWindow, nullptr);
    EXPECT_EQ(controller().settingsStore->value("GDPR"), "5");
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
}

}  // namespace
