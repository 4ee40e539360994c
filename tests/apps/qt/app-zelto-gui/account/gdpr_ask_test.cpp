// The consent pop-up: its form, the wording the start-up chain's stored and
// offered versions choose, what accepting stores and resumes, and a refusal
// that closes the program through its normal shutdown. The pages in the web
// view are tested in consent_web/.
#include "account/gdpr_ask.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "account/gdpr_ask_form.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/form_check.h"
#include "apps/support/qt_printers.h"
#include "shell/motion.h"
#include "shell/style/style_sheets.h"
#include "support/scoped_env.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::Face;
using zelto_gui_test::FormRow;
using zelto_gui_test::stacking;
using zelto_gui_test::WindowFixture;

// The style of a widget that must have none.
const QString kNoStyle;

// Builds the pop-up on its own, without window or controller, and compares the finished form with
// a table of expected parts.
TEST(ConsentForm, PartsPlacesFontsStylesTextsAndStacking) {
    GDPRask popup(nullptr, nullptr, nullptr);
    // Despite the method's name, true selects the first-time wording: the rows below expect
    // GDPR1_init and GDPR2_init.
    popup.setUpdate(true);
    // The close button keeps the application's default font size, which differs between machines,
    // so it is read here instead of being written into the table.
    const int inherited = QApplication::font().pointSize();
    const std::vector<FormRow> parts = {
        {"ZONE_background",
         "QWidget",
         "GDPRask",
         {0, 0, 1000, 680},
         0,
         Face::any,
         &shell::styleBackgroundLight},
        {"PICT_logo", "QLabel", "GDPRask", {0, 30, 1000, 146}, 0, Face::any, &kNoStyle},
        {"ZONE_desc", "QFrame", "GDPRask", {170, 190, 671, 271}, 0, Face::any, &kNoStyle},
        {"TXT_GDPR_header",
         "QLabel",
         "ZONE_desc",
         {30, 10, 631, 51},
         16,
         Face::bold,
         &shell::styleTextDark,
         "GDPR1_init"},
        {"TXT_GDPR_header_bis",
         "QLabel",
         "ZONE_desc",
         {30, 50, 631, 41},
         16,
         Face::regular,
         &shell::styleTextDark,
         "GDPR2_init"},
        {"BUTTON_GDPR_privacy",
         "QPushButton",
         "ZONE_desc",
         {30, 120, 611, 30},
         16,
         Face::regular,
         &shell::styleButtonLink,
         "BPrivacyPolicy"},
        {"BUTTON_GDPR_terms",
         "QPushButton",
         "ZONE_desc",
         {30, 160, 611, 30},
         16,
         Face::regular,
         &shell::styleButtonLink,
         "BGeneralTermsOfService"},
        {"TXT_GDPR_footer",
         "QLabel",
         "ZONE_desc",
         {30, 220, 631, 31},
         16,
         Face::regular,
         &shell::styleTextDark,
         "GDPR5"},
        {"BUTTON_GDPR_yes",
         "QPushButton",
         "GDPRask",
         {310, 490, 391, 51},
         20,
         Face::regular,
         &shell::styleButtonLime,
         "CONTINUE"},
        {"BUTTON_GDPR_no",
         "QPushButton",
         "GDPRask",
         {310, 550, 391, 51},
         20,
         Face::regular,
         &shell::styleButtonInactive,
         "CLOSE"},
        {"ZONE_webview", "QWidget", "GDPRask", {10, 10, 981, 661}, 0, Face::any, &kNoStyle},
        {"TXT_title_webview",
         "QLabel",
         "ZONE_webview",
         {0, 0, 953, 28},
         20,
         Face::regular,
         &shell::styleBlueBlock,
         "..."},
        {"BUTTON_close",
         "QPushButton",
         "ZONE_webview",
         {952, 0, 28, 28},
         inherited,
         Face::icons,
         &shell::styleButtonLime,
         QString(QChar(0xE039))},
        {"ZONE_popup", "QWidget", "ZONE_webview", {0, 28, 981, 633}, 0, Face::any, &kNoStyle},
    };
    // The form after setUpdate(true) without translations: a key's text is
    // the key.
    checkForm(popup, parts);
    for (const FormRow& part : parts) {
        SCOPED_TRACE(part.name);
        const auto* widget = popup.findChild<QWidget*>(part.name);
        ASSERT_NE(widget, nullptr);
        // The initial T singles out the text labels (TXT_...); the logo is a QLabel as well, but
        // its name starts with P and it is skipped.
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && part.name[0] == 'T') {
            EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
        }
        // In a dialog, a default or auto-default button is pressed by the Enter key; none of these
        // may take that role, so Enter does not answer for the user.
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        }
    }

    const Ui_GDPRask& form = popup.form();
    EXPECT_EQ(popup.size(), QSize(1000, 680));
    EXPECT_EQ(popup.windowTitle(), "Form");
    EXPECT_TRUE(popup.autoFillBackground());
    // Names run from bottom to top. ZONE_webview overlaps the description and both answer buttons,
    // so it has to come last to hide them while a page is shown.
    EXPECT_EQ(stacking(popup), (QStringList{"ZONE_background", "ZONE_desc", "BUTTON_GDPR_no",
                                            "BUTTON_GDPR_yes", "PICT_logo", "ZONE_webview"}))
        << "the page's zone covers everything when shown";
    EXPECT_EQ(stacking(*form.ZONE_desc),
              (QStringList{"TXT_GDPR_header", "TXT_GDPR_header_bis", "BUTTON_GDPR_privacy",
                           "BUTTON_GDPR_terms", "TXT_GDPR_footer"}));
    EXPECT_TRUE(form.ZONE_webview->isHidden());
    EXPECT_TRUE(form.ZONE_webview->autoFillBackground());
    EXPECT_EQ(form.ZONE_desc->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(form.ZONE_desc->frameShadow(), QFrame::Raised);

    // A picture that cannot be loaded gives a null pixmap without any error, so this is where a
    // missing logo would be noticed.
    EXPECT_FALSE(form.PICT_logo->pixmap().isNull());
    // Equal minimum and maximum fix the height at the 146 pixels of the table row.
    EXPECT_EQ(form.PICT_logo->minimumHeight(), 146);
    EXPECT_EQ(form.PICT_logo->maximumHeight(), 146);
    EXPECT_EQ(form.PICT_logo->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(form.TXT_GDPR_header->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_FALSE(form.TXT_GDPR_header->wordWrap());
    EXPECT_EQ(form.TXT_title_webview->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(form.TXT_title_webview->indent(), 15);
    for (const QPushButton* link : {form.BUTTON_GDPR_privacy, form.BUTTON_GDPR_terms}) {
        EXPECT_EQ(link->minimumHeight(), 30);
        EXPECT_EQ(link->maximumHeight(), 100);
    }
    EXPECT_TRUE(form.BUTTON_close->isFlat());
    EXPECT_EQ(form.BUTTON_close->maximumHeight(), 100);
    EXPECT_EQ(popup.view(), nullptr) << "no web engine before a page is asked for";

    // setupUi() must leave alone an object name that the widget already has.
    QWidget named;
    named.setObjectName("Named");
    Ui_GDPRask().setupUi(&named);
    EXPECT_EQ(named.objectName(), "Named");
}

TEST(ConsentForm, LongTextsAreElidedToTheButtons) {
    GDPRask popup(nullptr, nullptr, nullptr);
    // Installed after the pop-up was built, so the long text can only reach the button through the
    // setUpdate() call below.
    const zelto_gui_test::KeyTexts texts({{"Continue", QString(200, QChar('w'))}});
    popup.setUpdate(false);
    const QPushButton* yes = popup.form().BUTTON_GDPR_yes;
    // 0x2026 is the single ellipsis character that ends an elided text.
    EXPECT_TRUE(yes->text().endsWith(QChar(0x2026))) << yes->text().toStdString();
    // Measured in the button's own font: 200 wide letters have to be cut down to the button's 391
    // pixels.
    EXPECT_LE(QFontMetrics(yes->font()).horizontalAdvance(yes->text()), yes->width());
}

TEST(ConsentForm, ThePagesAreAskedOverHttpsInTheGivenLanguage) {
    // Asked before the site variable is set below, so this covers the address used without that
    // override.
    EXPECT_TRUE(GDPRask::privacyAddress("fr").startsWith("https://"))
        << GDPRask::privacyAddress("fr").toStdString();
    // The address is worked out on each call: privacyAddress() has already run once in this test
    // and must still pick up the new site, port included.
    const zelto_test::ScopedEnv site{"ZELTO_SITE_URL", "https://site.test:8443"};
    EXPECT_EQ(GDPRask::privacyAddress("pt"),
              "https://site.test:8443/pp?lang=pt&nobg=true&style=light");
    // The language goes into the query unchanged, underscore included; apart from it, the two
    // addresses differ only in the path, /pp or /eula.
    EXPECT_EQ(GDPRask::termsAddress("zh_TW"),
              "https://site.test:8443/eula?lang=zh_TW&nobg=true&style=light");
}

// Brings up the pop-up the way the program does, through the controller's start-up chain, so the
// tests can also see whether the chain waits or goes on.
class Consent : public WindowFixture {
protected:
    // The start-up chain at its consent step, with the getAppConfig reply
    // offering `offered`; the steps after it wait in the queue.
    void reachConsentStep(const QString& stored, const QString& offered) {
        // The stored version has to be in place before the reply is delivered, because handling
        // that reply compares the two and decides whether to ask.
        controller().settingsStore->setValue("GDPR", stored);
        controller().startupSteps = {"GDPR", "CheckDeleteHistories", "CheckVersion"};
        // Hands the reply directly to the web service controller, so no server is involved and the
        // outcome can be checked as soon as this returns.
        controller().webServices->returnWebservice(
            "getAppConfig", "{}",
            QString(R"({"EULAVersion":"%1","NewApp":{"Version":""}})").arg(offered), 0);
    }
    // Read afresh on each call; the panel has to exist before the result is used, so tests first
    // check the overlay's mode or the pointer.
    GDPRask* popup() const { return overlay().gdprPanel; }
    QString stored() const { return controller().settingsStore->value("GDPR"); }
};

TEST_F(Consent, TheStoredVersionChoosesTheWording) {
    struct Case {
        const char* stored;
        const char* offered;
        const char* header;  // null: not asked
        const char* headerBis;
    };
    // An empty stored version gives the first-time wording whatever is offered, a lower one gives
    // the update wording, and an equal or higher one is not asked about. The pair 2 and 10 would
    // fail if compared as text, where "10" sorts before "2".
    const Case cases[] = {
        {"", "3", "GDPR1_init", "GDPR2_init"},
        {"2", "3", "GDPR1_update", "GDPR2_update"},
        {"", "1", "GDPR1_init", "GDPR2_init"},
        {"2", "10", "GDPR1_update", "GDPR2_update"},  // compared as numbers
        {"3", "3", nullptr, nullptr},
        {"4", "3", nullptr, nullptr},
    };
    // One window serves all cases; reachConsentStep() sets the stored version and the queue anew
    // each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " < " + c.offered);
        reachConsentStep(c.stored, c.offered);
        // Not asked: the GDPR step lets the chain run on, and the two steps queued behind it are
        // finished by the time the reply has been handled.
        if (c.header == nullptr) {
            EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
            EXPECT_TRUE(controller().startupFinished()) << "the chain goes on";
            continue;
        }
        EXPECT_EQ(overlay().mode(), OverlayMode::Consent);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->form().TXT_GDPR_header->text(), c.header);
        EXPECT_EQ(popup()->form().TXT_GDPR_header_bis->text(), c.headerBis);
        // Only the GDPR step has been taken off the queue; the other two stay until the user
        // answers.
        EXPECT_EQ(controller().startupSteps, (QStringList{"CheckDeleteHistories", "CheckVersion"}))
            << "the chain waits for the answer";
        // Closes the pop-up so that the next case starts from a closed overlay; otherwise a case
        // that expects no question would still find this one open.
        overlay().showPanel(OverlayMode::Closed, "next case");
    }
}

TEST_F(Consent, AcceptingStoresTheVersionAndResumesTheStartUp) {
    window->show();
    reachConsentStep("", "7");
    ASSERT_EQ(overlay().mode(), OverlayMode::Consent);
    EXPECT_NE(objects().webViewWindow, nullptr) << "the page window stands ready";
    EXPECT_TRUE(objects().webViewWindow->isHidden());

    QTest::mouseClick(popup()->form().BUTTON_GDPR_yes, Qt::LeftButton);
    // Storing the version, closing the overlay and running the remaining steps all happen within
    // the click, so nothing is waited for here.
    EXPECT_EQ(stored(), "7");
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    // Accepting hides the panel but keeps the object, unlike the page window, which is gone from
    // objects().
    EXPECT_TRUE(popup()->isHidden());
    EXPECT_TRUE(controller().startupFinished());
    EXPECT_EQ(objects().webViewWindow, nullptr) << "the page window is closed";

    // The next start with the same version does not ask.
    reachConsentStep(stored(), "7");
    // Stored 7 against offered 7 is not lower, so the overlay stays closed and the stored value is
    // left as it was.
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(stored(), "7");
}

TEST_F(Consent, RefusingEndsTheProgramThroughItsShutdown) {
    // Connects the recording engine, whose command list shows below that the shutdown asked it to
    // stop.
    bindEngine();
    window->show();
    reachConsentStep("2", "3");
    ASSERT_EQ(overlay().mode(), OverlayMode::Consent);

    QTest::mouseClick(popup()->form().BUTTON_GDPR_no, Qt::LeftButton);
    // Still here: the window closed and asked the engine to stop.
    EXPECT_TRUE(window->isClosing());
    EXPECT_FALSE(window->isVisible());
    // Exactly one: the refusal and the closing of the window must not each send their own stop.
    EXPECT_EQ(std::count(engine->commands.begin(), engine->commands.end(), "stopEngine()"), 1);
    EXPECT_EQ(stored(), "2") << "nothing is written";
    EXPECT_EQ(objects().webViewWindow, nullptr);

    // The loop ends with 0 once the engine reports its stop.
    QTimer::singleShot(0, window.get(),
                       [this] { controller().receiveFromEngine(zelto::ZeltoEventEngineStop); });
    // Turns a shutdown that never completes into a failure: after 30 seconds the loop ends with 99
    // instead of 0. With the window as context, the timer is dropped if the window is destroyed
    // first.
    QTimer::singleShot(30000, window.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
