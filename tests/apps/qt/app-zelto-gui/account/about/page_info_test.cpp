// The about page: the site's about page in the separate web-view window over
// WEB_view, the licence agreement over WEB_view_contract and back, no panel
// over the page while a page loads, a still picture while one covers it, the
// window following the main window, and everything closed when the page is
// left. Without a main window the page has no web view; its buttons open the
// social pages in the desktop's browser.
#include "account/page_info.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <condition_variable>
#include <mutex>
#include <string>

#include "account/hardware_infos.h"
#include "account/location/page_coos_choice.h"
#include "account/page_info_form.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/opened_addresses.h"
#include "apps/support/qt_printers.h"
#include "apps/support/web_engine_test.h"
#include "shell/motion.h"
#include "shell/style/style_sheets.h"
#include "support/peers/http_peer.h"
#include "support/scoped_env.h"

namespace {

using zelto_gui_test::AskedAddresses;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::RecordedRequest;
using zelto_test::peers::Reply;

// The site: the about page and the licence agreement, each answered only
// while the gate is open, so that a test sees the page while it loads.
class Site {
public:
    Site() {
        peer.set_handler([this](const RecordedRequest& request) { return answer(request); });
    }
    ~Site() { open(true); }

    void open(bool isOpen) {
        {
            const std::lock_guard lock(mutex_);
            open_ = isOpen;
        }
        changed_.notify_all();
    }
    // "http://127.0.0.1:<port>"
    std::string base() const {
        std::string base = peer.url("/");
        base.pop_back();
        return base;
    }

    HttpPeer peer;

private:
    Reply answer(const RecordedRequest& request) {
        const bool about = request.target.starts_with("/aboutIos?");
        if (!about && !request.target.starts_with("/eula?")) {
            return Reply{.status = 404, .reason = "Not Found"};
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
        const std::string title = about ? "About" : "Licence";
        Reply reply = Reply::ok("<html><head><title>" + title + "</title></head><body><h1>" +
                                title + "</h1></body></html>");
        reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return reply;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
};

class AboutPage : public zelto_gui_test::WindowFixture {
protected:
    ~AboutPage() override { site.open(true); }

    // The page from the menu, its web view made.
    PageInfo& open() {
        window->show();
        overlay().showPanel(OverlayMode::Closed, "start-up done");
        window->openMenuPage("infos");
        EXPECT_EQ(overlay().mode(), OverlayMode::BusyLoader);
        EXPECT_EQ(overlay().text(), "Loading");
        PageInfo* page = objects().aboutPage;
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->view() != nullptr; }));
        return *page;
    }
    bool loaded(PageInfo& page, const QString& title) {
        return QTest::qWaitFor([&] { return !page.isLoading && page.view()->title() == title; },
                               60000);
    }
    QString address(const char* pathAndQuery) const {
        return QString::fromStdString(site.base()) + pathAndQuery;
    }
    static NoBorderWindow* webWindow() { return objects().webViewWindow; }
    static bool over(const QWidget* zone) {
        return webWindow() != nullptr && webWindow()->isVisible() &&
               webWindow()->geometry() == QRect(zone->mapToGlobal(QPoint(0, 0)), zone->size());
    }

    Site site;
    zelto_test::ScopedEnv siteUrl{"ZELTO_SITE_URL", site.base()};
    AskedAddresses asked;
};

TEST_F(AboutPage, LoadsOverItsZoneRefusingPanelsUntilLoadedAndClosesWhenLeft) {
    site.open(false);
    PageInfo& page = open();
    const Ui_PageInfo& form = page.form();
    ASSERT_TRUE(page.isLoading);
    EXPECT_TRUE(over(form.WEB_view)) << "the window stands over the zone from the start";
    EXPECT_EQ(page.view()->window(), webWindow()) << "the view lives in the separate window";

    // While it loads, no panel opens over the page.
    window->swapHardwareInfo(true, false);
    EXPECT_TRUE(objects().hardwareInfos->isHidden());
    window->openCoosChoice(true);
    EXPECT_FALSE(objects().coosChoicePage);
    window->showMainMenu(true);
    EXPECT_TRUE(webWindow()->isVisible());
    EXPECT_TRUE(form.PICT_webView->pixmap().isNull());
    window->showMainMenu(false);
    window->openCoosChoice(false);
    window->swapHardwareInfo(false, true);

    site.open(true);
    ASSERT_TRUE(loaded(page, "About"));
    EXPECT_EQ(asked.count(address("/aboutIos?lang=en")), 1);
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed) << "the loader closes";
    EXPECT_TRUE(over(form.WEB_view));

    // Loaded: a panel replaces the window by its still picture until it closes.
    window->swapHardwareInfo(true, false);
    EXPECT_FALSE(webWindow()->isVisible());
    EXPECT_EQ(page.webViewZone, form.PICT_webView);
    EXPECT_EQ(form.PICT_webView->pixmap().size(), form.WEB_view->size());
    window->swapHardwareInfo(false, true);
    EXPECT_TRUE(over(form.WEB_view));

    // Leaving through the menu closes the window and deletes the view.
    const QPointer<QWebEngineView> view = page.view();
    window->openMenuPage("contact");
    EXPECT_EQ(webWindow(), nullptr);
    EXPECT_FALSE(view);
    EXPECT_FALSE(objects().aboutPage);
}

TEST_F(AboutPage, TheLicenceLoadsOverItsOwnZoneAndCloseGoesBackToTheAboutPage) {
    const zelto_gui_test::KeyTexts texts({{"TitleContract", "Licence agreement"}});
    PageInfo& page = open();
    const Ui_PageInfo& form = page.form();
    ASSERT_TRUE(loaded(page, "About"));
    EXPECT_EQ(form.BUTTON_contract->text(), "LICENCE AGREEMENT");

    site.open(false);
    QTest::mouseClick(form.BUTTON_contract, Qt::LeftButton);
    EXPECT_TRUE(page.contractShown());
    EXPECT_FALSE(form.ZONE_contract->isHidden());
    EXPECT_EQ(form.TXT_title_contract->text(), "Licence agreement");
    EXPECT_TRUE(over(form.WEB_view_contract));
    EXPECT_EQ(webWindow()->size(), QSize(981, 501));
    EXPECT_TRUE(page.isLoading);
    window->swapHardwareInfo(true, false);
    EXPECT_TRUE(webWindow()->isVisible()) << "no panel while the licence loads";
    window->swapHardwareInfo(false, true);
    site.open(true);
    ASSERT_TRUE(loaded(page, "Licence"));
    EXPECT_EQ(asked.count(address("/eula?nobg=true&style=light&lang=en")), 1);

    // The picture goes to the licence zone's label; the window follows moves.
    window->swapHardwareInfo(true, false);
    EXPECT_EQ(page.webViewZone, form.PICT_webView_contract);
    EXPECT_FALSE(form.PICT_webView_contract->pixmap().isNull());
    window->swapHardwareInfo(false, true);
    window->move(window->pos() + QPoint(40, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return over(form.WEB_view_contract); }));

    QTest::mouseClick(form.BUTTON_close, Qt::LeftButton);
    EXPECT_FALSE(page.contractShown());
    EXPECT_TRUE(form.ZONE_contract->isHidden());
    EXPECT_TRUE(over(form.WEB_view));
    ASSERT_TRUE(loaded(page, "About"));
    EXPECT_EQ(asked.count(address("/aboutIos?lang=en")), 2);
}

TEST(AboutPageAlone, HasNoWebViewAndItsButtonsOpenTheSocialPages) {
    const zelto_test::ScopedEnv facebook("ZELTO_SOCIAL_FB_URL", "https://social.test/zelto");
    const zelto_test::ScopedEnv twitter("ZELTO_SOCIAL_TW_URL", "https://social2.test/zelto");
    const zelto_test::ScopedEnv youtube("ZELTO_SOCIAL_YT_URL", "https://video.test/c/zelto");
    zelto_gui_test::OpenedAddresses opened;
    PageInfo page(nullptr, nullptr, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.view(), nullptr);
    const Ui_PageInfo& form = page.form();
    EXPECT_TRUE(form.ZONE_contract->isHidden());
    EXPECT_EQ(form.BUTTON_contract->styleSheet(), shell::styleButtonDark);

    for (QPushButton* button : {form.BUTTON_fb, form.BUTTON_tw, form.BUTTON_yt}) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(opened.opened, (QStringList{"https://social.test/zelto", "https://social2.test/zelto",
                                          "https://video.test/c/zelto"}));
    // Each picture lies one pixel inside its button and lets clicks through.
    const std::pair<QLabel*, QPushButton*> pictures[] = {{form.PICT_fb, form.BUTTON_fb},
                                                         {form.PICT_tw, form.BUTTON_tw},
                                                         {form.PICT_yt, form.BUTTON_yt}};
    for (const auto& [picture, button] : pictures) {
        EXPECT_EQ(picture->geometry(), button->geometry().adjusted(1, 1, -1, -1));
        EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(picture->pixmap().deviceIndependentSize(), QSizeF(35, 35));
    }
}

}  // namespace
