/*
 * Runs the consent pop-up from its first display to the answer. The constructor styles the form
 * and prepares a hidden place for the web view; the two link buttons go through showPage(), which
 * creates the view on first use. Accepting stores the accepted version, lets the start-up continue
 * and closes the separate window, while refusing closes the main window. The flag webViewShown
 * ties these paths together: placeExternalWindow() moves the window only while it is set.
 */
#include "account/gdpr_ask.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "account/gdpr_ask_form.h"
#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/stores/built_in_settings.h"
#include "app/stores/settings_database.h"
#include "app/web_service/models.h"
#include "app/web_service/program_trust.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "shell/front_of_all.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

// Both pages are asked without a background, in the light style.
constexpr char kConsentPageOptions[] = "&nobg=true&style=light";

}  // namespace

GDPRask::GDPRask(QWidget* parent, app::MainWindow* mainWindow,
                 app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui_GDPRask>()),
      controller(controller),
      mainWindow(mainWindow) {
    Ui_GDPRask& f = *ui;
    f.setupUi(this);

    using shell::AppFonts;
    const AppFonts& fonts = *AppFonts::instance();
    // The casts give the braced list a single element type; labels and buttons mixed would not let
    // the compiler deduce one.
    for (QWidget* widget :
         {static_cast<QWidget*>(f.TXT_GDPR_footer), static_cast<QWidget*>(f.TXT_GDPR_header_bis),
          static_cast<QWidget*>(f.BUTTON_GDPR_no), static_cast<QWidget*>(f.BUTTON_GDPR_yes),
          static_cast<QWidget*>(f.BUTTON_GDPR_terms), static_cast<QWidget*>(f.BUTTON_GDPR_privacy),
          static_cast<QWidget*>(f.TXT_title_webview)}) {
        AppFonts::applyFont(widget, fonts.regular(), 0);
    }
    AppFonts::applyFont(f.TXT_GDPR_header, fonts.bold(), 0);
    AppFonts::applyFont(f.BUTTON_close, fonts.icons(), 0);

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    for (QLabel* text : {f.TXT_GDPR_header, f.TXT_GDPR_header_bis, f.TXT_GDPR_footer}) {
        text->setStyleSheet(shell::styleTextDark);
    }
    f.BUTTON_GDPR_privacy->setStyleSheet(shell::styleButtonLink);
    f.BUTTON_GDPR_terms->setStyleSheet(shell::styleButtonLink);
    f.BUTTON_GDPR_yes->setStyleSheet(shell::styleButtonLime);
    f.BUTTON_GDPR_no->setStyleSheet(shell::styleButtonInactive);
    f.TXT_title_webview->setStyleSheet(shell::styleBlueBlock);
    f.BUTTON_close->setStyleSheet(shell::styleButtonLime);
    // The form creates the description, the answer buttons and the logo after this zone, so they
    // would lie on top of an open page without the raise.
    f.ZONE_webview->raise();

    connect(f.BUTTON_GDPR_privacy, &QPushButton::clicked, this, &GDPRask::show_privacy);
    connect(f.BUTTON_GDPR_terms, &QPushButton::clicked, this, &GDPRask::show_terms);
    connect(f.BUTTON_GDPR_yes, &QPushButton::clicked, this, &GDPRask::say_yes);
    connect(f.BUTTON_GDPR_no, &QPushButton::clicked, this, &GDPRask::say_no);
    connect(f.BUTTON_close, &QPushButton::clicked, this, &GDPRask::closeWebView);

    // The separate window stands ready, hidden, until a page is asked for.
    QWidget* webZone = f.ZONE_popup;
    if (mainWindow != nullptr) {
        // With a main window the view's layout goes into the widget returned here; otherwise it
        // goes into ZONE_popup itself.
        webZone = mainWindow->openExternalWindow(mainWindow, f.ZONE_popup, true, true);
    }
    webLayout = new QVBoxLayout(webZone);
    webLayout->setContentsMargins(0, 0, 0, 0);
    if (mainWindow != nullptr) {
        mainWindow->setExternalWindowVisible(false, "GDPRask::GDPRask");
    }
    // Hidden last, so the pop-up starts with the question and not with an empty page area.
    f.ZONE_webview->hide();
    webViewShown = false;
}

GDPRask::~GDPRask() = default;

QWebEngineView* GDPRask::view() const {
    return webView;
}

QString GDPRask::privacyAddress(const QString& language) {
    // For "fr" the part after the site is /pp?lang=fr&nobg=true&style=light.
    return app::built_in::siteUrl() + "/pp?lang=" + language + kConsentPageOptions;
}

QString GDPRask::termsAddress(const QString& language) {
    return app::built_in::siteUrl() + "/eula?lang=" + language + kConsentPageOptions;
}

QString GDPRask::translate(const QString& key) const {
    return shell::translatedKey(mainWindow, key);
}

QString GDPRask::currentLanguage() const {
    // The controller is a QPointer and turns null when the controller is deleted, so it is tested
    // before its settings; English is the fallback.
    if (controller && controller->appSettings != nullptr) {
        return controller->appSettings->language();
    }
    return QStringLiteral("en");
}

void GDPRask::setUpdate(bool firstConsentWording) {
    // Kept in a member so that setTexts() can run again later, without an argument, and still pick
    // the same wording.
    firstConsent = firstConsentWording;
    setTexts();
}

void GDPRask::setTexts() {
    Ui_GDPRask& f = *ui;
    f.TXT_GDPR_header->setText(translate(firstConsent ? "GDPR1_init" : "GDPR1_update"));
    f.TXT_GDPR_header_bis->setText(translate(firstConsent ? "GDPR2_init" : "GDPR2_update"));
    setElidedButtonText(f.BUTTON_GDPR_privacy, translate("BPrivacyPolicy"), 1.0f);
    setElidedButtonText(f.BUTTON_GDPR_terms, translate("BGeneralTermsOfService"), 1.0f);
    f.TXT_GDPR_footer->setText(translate("GDPR5"));
    setElidedButtonText(f.BUTTON_GDPR_no, translate("Close").toUpper(), 1.0f);
    setElidedButtonText(f.BUTTON_GDPR_yes, translate("Continue").toUpper(), 1.0f);
}

void GDPRask::showPage(const QString& address, const QString& titleKey, const QString& caller) {
    Ui_GDPRask& f = *ui;
    f.ZONE_webview->show();
    // Both pages share one view. webLayout is null once its window has been deleted, and then no
    // new view is made, because it would have no place to go.
    if (!webView && webLayout) {
        webView = new QWebEngineView(this);
        // Applied before the first load, so that no page is requested with the page object not yet
        // set up.
        app::applyProgramTrust(webView->page());
        // The layout hands the view over to the widget it manages, so the pop-up given as parent
        // above is only its first owner.
        webLayout->addWidget(webView);
    }
    if (webView) {
        webView->load(QUrl(address, QUrl::TolerantMode));
    }
    f.TXT_title_webview->setText(translate(titleKey));
    // Set before the window is made visible, because placeExternalWindow() ignores calls while the
    // flag is false.
    webViewShown = true;
    if (mainWindow) {
        mainWindow->setExternalWindowVisible(true, caller);
    }
}

void GDPRask::show_privacy(bool) {
    showPage(privacyAddress(currentLanguage()), "BPrivacyPolicy", "GDPRask::show_privacy");
}

void GDPRask::show_terms(bool) {
    showPage(termsAddress(currentLanguage()), "BGeneralTermsOfService", "GDPRask::show_terms");
}

void GDPRask::closeWebView(bool) {
    webViewShown = false;
    if (mainWindow) {
        mainWindow->setExternalWindowVisible(false, "GDPRask::closeWebView");
    }
    ui->ZONE_webview->hide();
}

void GDPRask::placeExternalWindow(QWidget* webViewWindow) {
    // Does nothing for a missing window or while no page is open, so callers may call it on each
    // move of the main window.
    if (webViewWindow == nullptr || !webViewShown) {
        return;
    }
    // The separate window is positioned in screen coordinates, hence the mapping of the zone's top
    // left corner.
    webViewWindow->move(ui->ZONE_popup->mapToGlobal(QPoint(0, 0)));
    webViewWindow->raise();
}

void GDPRask::say_yes(bool) {
    ui->ZONE_webview->hide();
    hide();
    if (FrontOfAll* overlay = app::windowObjects().overlay) {
        overlay->showPanel(OverlayMode::Closed, "close GDPR", false, false);
    }
    if (controller) {
        // Without a configuration reply there is no version to store; the start-up still goes on,
        // and the setting keeps its former value.
        if (const auto* config = controller->webServices->appConfigReply()) {
            controller->settingsStore->setValue("GDPR", config->EULAVersion());
        }
        // Comes after the setting is written, so the next step already finds the accepted version.
        controller->initializeAC_nextStep(QString());
    }
    webViewShown = false;
    if (mainWindow) {
        // The separate window takes the view and its layout with it; both QPointers then read
        // null.
        mainWindow->closeExternalWindow();
    }
}

void GDPRask::say_no(bool) {
    // The window's close stops the engine; the loop ends with 0 once it has.
    if (mainWindow) {
        mainWindow->close();
    }
}
