/*
 * Runs a page with two states, about and licence, over one web view that stands in a separate
 * window. contractShown_ holds the state and decides which address is loaded and which zone the
 * window covers. With a main window, the constructor queues startWebView, which makes the view and
 * starts the first load; later changes go through showState, which sets the state before it calls
 * loadPage. loadPage raises isLoading and loadFinished clears it, so the view's signal has to be
 * connected before the first load.
 */
#include "account/page_info.h"

#include <QDebug>
#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "account/page_info_form.h"
#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/stores/built_in_settings.h"
#include "app/web_service/program_trust.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "shell/front_of_all.h"
#include "shell/motion.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

// Over the zone, its content usable.
void placeWindowOver(NoBorderWindow* window, const QWidget* anchor) {
    if (window == nullptr) {
        return;
    }
    // The window is placed in screen coordinates, so the zone's own corner is converted first.
    // With the page's corner at (200, 150) on the screen, WEB_view at (40, 100) gives (240, 250).
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    window->showAt(origin.x(), origin.y(), anchor->width(), anchor->height(), true);
}

}  // namespace

PageInfo::PageInfo(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui_PageInfo>()),
      controller(controller),
      mainWindow(mainWindow) {
    Ui_PageInfo& f = *ui;
    f.setupUi(this);
    // Agrees with contractShown_, which starts false; showState later changes the two together.
    webViewZone = f.PICT_webView;

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    using shell::AppFonts;
    const AppFonts& fonts = *AppFonts::instance();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.BUTTON_tw, f.BUTTON_fb, f.BUTTON_yt, f.BUTTON_contract, f.TXT_title_contract}) {
        AppFonts::applyFont(widget, fonts.regular(), 0);
    }
    AppFonts::applyFont(f.BUTTON_close, fonts.icons(), 0);
    for (QPushButton* button : {f.BUTTON_fb, f.BUTTON_tw, f.BUTTON_yt}) {
        button->setStyleSheet(shell::styleButtonVeil);
    }
    f.BUTTON_contract->setStyleSheet(shell::styleButtonDark);
    f.BUTTON_close->setStyleSheet(shell::styleButtonLime);
    f.TXT_title_contract->setStyleSheet(shell::styleBlueBlock);

    connect(f.BUTTON_fb, &QPushButton::clicked, this, &PageInfo::gotoFB);
    connect(f.BUTTON_tw, &QPushButton::clicked, this, &PageInfo::gotoTW);
    connect(f.BUTTON_yt, &QPushButton::clicked, this, &PageInfo::gotoYT);
    connect(f.BUTTON_contract, &QPushButton::clicked, this, &PageInfo::viewContract);
    connect(f.BUTTON_close, &QPushButton::clicked, this, &PageInfo::closeContract);

    f.ZONE_contract->raise();
    // A click on a picture reaches the button beneath it.
    for (QLabel* picture : {f.PICT_tw, f.PICT_fb, f.PICT_yt}) {
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    f.ZONE_contract->hide();

    // The timer has the page as its context, so the queued call is dropped if the page is deleted
    // first. Without a main window loadPage finds no view but still fills in the licence titles.
    if (mainWindow != nullptr) {
        QTimer::singleShot(0, this, &PageInfo::startWebView);
    } else {
        loadPage();
    }
}

PageInfo::~PageInfo() = default;

// For "en" the address ends in /aboutIos?lang=en. The language is put into the query as it stands,
// so it has to be a plain code without characters such as & or #.
QString PageInfo::aboutAddress(const QString& language) {
    return app::built_in::siteUrl() + "/aboutIos?lang=" + language;
}

QString PageInfo::contractAddress(const QString& language) {
    return app::built_in::siteUrl() + "/eula?nobg=true&style=light&lang=" + language;
}

QWebEngineView* PageInfo::view() const {
    return webView;
}

QString PageInfo::currentLanguage() const {
    if (controller && controller->appSettings != nullptr) {
        return controller->appSettings->language();
    }
    return QStringLiteral("en");
}

void PageInfo::startWebView() {
    // The main window can go between the queueing and this call; the QPointer is then null and no
    // view is made.
    if (!mainWindow) {
        return;
    }
    Ui_PageInfo& f = *ui;
    QWidget* browserZone = mainWindow->openExternalWindow(mainWindow, f.WEB_view, true, true);
    webLayout = new QVBoxLayout(browserZone);
    // The page is the view's parent just until addWidget below, which moves the view to
    // browserZone, the widget that carries the layout.
    webView = new QWebEngineView(this);
    app::applyProgramTrust(webView->page());
    webLayout->addWidget(webView);
    webLayout->setContentsMargins(0, 0, 0, 0);
    connect(webView, &QWebEngineView::loadFinished, this, &PageInfo::loadFinished);
    contractShown_ = false;
    f.ZONE_contract->hide();
    placeWindowOver(app::windowObjects().webViewWindow, f.WEB_view);
    loadPage();
}

void PageInfo::loadPage() {
    isLoading = true;
    const QString language = currentLanguage();
    qDebug().noquote() << "about page language" << language;
    // There is no view without a main window or after releaseWebView; the titles below are set all
    // the same.
    if (webView) {
        const QString address = contractShown_ ? contractAddress(language) : aboutAddress(language);
        webView->load(QUrl(address, QUrl::TolerantMode));
    }
    Ui_PageInfo& f = *ui;
    const QString title = shell::translatedKey(mainWindow, QStringLiteral("TitleContract"));
    f.TXT_title_contract->setText(title);
    setElidedButtonText(f.BUTTON_contract, title.toUpper(), 1.0f);
}

void PageInfo::loadFinished(bool) {
    // Runs after a failed load too, so the overlay ends and the window appears even when the site
    // cannot be reached.
    isLoading = false;
    if (FrontOfAll* overlay = app::windowObjects().overlay) {
        overlay->kill();
    }
    if (mainWindow) {
        mainWindow->setExternalWindowVisible(true, "PageInfo::loadFinished");
    }
}

void PageInfo::showState(bool contract) {
    Ui_PageInfo& f = *ui;
    contractShown_ = contract;
    f.ZONE_contract->setVisible(contract);
    webViewZone = contract ? f.PICT_webView_contract : f.PICT_webView;
    if (mainWindow) {
        // The window follows the state: WEB_view_contract lies at (0, 30) in ZONE_contract, itself
        // at (10, 10), so the window's corner moves to (10, 40) in the page.
        placeWindowOver(app::windowObjects().webViewWindow,
                        contract ? f.WEB_view_contract : f.WEB_view);
    }
    loadPage();
}

// clicked passes the button's checked state, which is false for a button that is not checkable, so
// an ordinary click arrives here as false and opens the licence.
void PageInfo::viewContract(bool isNot) {
    showState(!isNot);
}

void PageInfo::closeContract(bool) {
    showState(false);
}

void PageInfo::placeExternalWindow(QWidget* webViewWindow) {
    if (webViewWindow == nullptr) {
        return;
    }
    const QWidget* anchor = contractShown_ ? ui->WEB_view_contract : ui->WEB_view;
    // Changes the position and leaves the size as it is; a new size is given by placeWindowOver
    // when the state changes.
    webViewWindow->move(anchor->mapToGlobal(QPoint(0, 0)));
    webViewWindow->raise();
    webViewWindow->setFocus(Qt::OtherFocusReason);
}

void PageInfo::releaseWebView() {
    // The QPointer becomes null with the deletion, so a second call deletes null, which does
    // nothing, and a later loadPage skips the view.
    delete webView.data();
}

void PageInfo::gotoFB(bool) {
    QDesktopServices::openUrl(QUrl(app::built_in::socialFacebookUrl(), QUrl::TolerantMode));
}

void PageInfo::gotoTW(bool) {
    QDesktopServices::openUrl(QUrl(app::built_in::socialTwitterUrl(), QUrl::TolerantMode));
}

void PageInfo::gotoYT(bool) {
    QDesktopServices::openUrl(QUrl(app::built_in::socialYoutubeUrl(), QUrl::TolerantMode));
}
