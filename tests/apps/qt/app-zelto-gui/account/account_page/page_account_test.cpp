// The account page in the main window: its form and texts, the strength bar,
// local refusals with their blinking fields, the register error display, and
// login and registration against the local web service, which store what was
// sent.
#include "account/page_account.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "account/page_account_form.h"
#include "account/page_user.h"
#include "account/page_user_form.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/qt/app-zelto-gui/results/text_fits.h"
#include "apps/support/form_check.h"
#include "apps/support/local_program_services.h"
#include "apps/support/qt_printers.h"
#include "shell/progress_bar.h"
#include "shell/style/style_sheets.h"
#include "support/peers/web_service/envelope.h"
#include "support/peers/web_service/https_test_client.h"

namespace {

using zelto_gui_test::Face;
using zelto_gui_test::KeyTexts;
using zelto_gui_test::WindowFixture;

// Drives the real account page inside the main window and reads the outcome from its widgets, the
// overlay, the settings store and the commands recorded by the engine. The fixture opens the page
// on first use, so a test can prepare texts or the environment before it touches the form. The
// first tests stay local: layout, strength bar, refusals and blinking. The later ones add a local
// web service, click a button, then wait in the event loop until the answer has changed something
// visible. Leaving the page removes it, and the next access opens a new one.
class AccountPage : public WindowFixture {
protected:
    // Opens the page only when none exists, so repeated calls in one test reach the same widgets
    // and keep what was typed. Once the page has been left, the next call builds another;
    // references taken from the former one must not be used after that.
    PageAccount& page() {
        if (!objects().accountPage) {
            window->openMenuPage("account");
        }
        return *objects().accountPage;
    }
    const Ui_PageAccount& form() { return page().form(); }
    QString stored(const char* key) const { return controller().settingsStore->value(key); }
    // Compares the whole recorded command, arguments included, so "setUser(alice|wrong)" is found
    // only if exactly that name and password were passed on.
    bool engineGot(const std::string& command) const {
        return std::count(engine->commands.begin(), engine->commands.end(), command) > 0;
    }
    // Fills the creation fields with what the page accepts.
    void fillCreation(const QString& name, const QString& password) {
        form().INPUT_name->setText(name);
        form().INPUT_email->setText(name + "@example.museum");
        form().INPUT_pwd->setText(password);
        form().INPUT_confirm->setText(password);
    }
};

TEST_F(AccountPage, FormPlacesFacesAndTexts) {
    // Every text in the regular face.
    zelto_gui_test::checkForm(
        page(),
        {
            {"ZONE_background",
             nullptr,
             "PageAccount",
             {0, 0, 1000, 550},
             0,
             Face::any,
             &shell::styleBackgroundLight},
            {"TXT_TITLE_login",
             nullptr,
             "ZONE_login",
             {10, 0, 311, 31},
             14,
             Face::regular,
             &shell::styleTextDark},
            {"INPUT_login",
             nullptr,
             "ZONE_login",
             {10, 30, 461, 31},
             14,
             Face::regular,
             &shell::styleEditNormal},
            {"INPUT_passwrd",
             nullptr,
             "ZONE_login",
             {10, 100, 461, 31},
             14,
             Face::regular,
             &shell::styleEditNormal},
            {"BUTTON_connect",
             nullptr,
             "ZONE_login",
             {300, 150, 171, 40},
             15,
             Face::regular,
             &shell::styleButtonLime},
            {"TXT_TITLE_why",
             nullptr,
             "ZONE_explain",
             {10, 3, 461, 21},
             16,
             Face::regular,
             &shell::styleTextLime},
            {"TXT_why_html",
             nullptr,
             "ZONE_explain",
             {10, 33, 461, 291},
             12,
             Face::regular,
             &shell::styleLightBlock},
            {"TXT_TITLE_create",
             nullptr,
             "ZONE_create",
             {0, 0, 471, 31},
             20,
             Face::regular,
             &shell::styleTextLime},
            {"TXT_TITLE_name",
             nullptr,
             "ZONE_create",
             {0, 60, 461, 41},
             15,
             Face::regular,
             &shell::styleTextDark},
            {"INPUT_name",
             nullptr,
             "ZONE_create",
             {0, 100, 461, 31},
             14,
             Face::regular,
             &shell::styleEditNormal},
            {"TXT_TITLE_pwd",
             nullptr,
             "ZONE_create",
             {0, 200, 461, 41},
             15,
             Face::regular,
             &shell::styleTextDark},
            {"GRAPH_pwd_force", nullptr, "ZONE_create", {0, 271, 461, 5}, 0, Face::any, nullptr},
            {"INPUT_confirm",
             nullptr,
             "ZONE_create",
             {0, 315, 461, 31},
             14,
             Face::regular,
             &shell::styleEditNormal},
            {"LIST_timeZones",
             nullptr,
             "ZONE_create",
             {0, 385, 341, 41},
             15,
             Face::regular,
             &shell::styleComboDark},
            {"BOX_stay", nullptr, "ZONE_create", {0, 440, 21, 21}, 0, Face::any, nullptr},
            {"TXT_stay",
             nullptr,
             "ZONE_create",
             {25, 442, 431, 21},
             14,
             Face::regular,
             &shell::styleLightBlock},
            {"BUTTON_create",
             nullptr,
             "ZONE_create",
             {0, 490, 221, 40},
             15,
             Face::regular,
             &shell::styleButtonLime},
        });
    // The page has the same size as its background zone in the table above, so the background
    // covers it completely.
    EXPECT_EQ(page().size(), QSize(1000, 550));
    // The three password fields hide what is typed, while the login name stays readable.
    EXPECT_EQ(form().INPUT_passwrd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form().INPUT_pwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form().INPUT_confirm->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form().INPUT_login->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(form().BOX_stay->isChecked());
    // Without translations a key reads as itself.
    EXPECT_EQ(form().BUTTON_connect->text(), "BCONNECTME");
    EXPECT_EQ(form().TXT_TITLE_create->text(), "DONTHAVEANY");
    EXPECT_EQ(form().TXT_SUBTITLE_create->text(), "CreateMineTitle:");
    EXPECT_EQ(form().BUTTON_create->text(), "CREATEMINETITLE");
    EXPECT_EQ(form().TXT_TITLE_login->text(), "Login");
}

TEST_F(AccountPage, EachReasonGetsAGreenBulletOfItsOwn) {
    // The replacement texts must exist before the first call of form(), because that call opens
    // the page and the page takes its texts then.
    const KeyTexts texts({{"WhyRegisteringHtml", "<ul><li>one</li><li>two</li></ul>"}});
    const QString bullet = R"(<li><span style="color:#94c11c;"><bold>• </bold></span>)";
    // The list's own markers are switched off by the style on the opening tag, and a coloured
    // bullet is put inside each item instead. Two items therefore give two bullets, and the text
    // after each is unchanged.
    EXPECT_EQ(form().TXT_why_html->text(),
              R"(<ul style="list-style: none;">)" + bullet + "one</li>" + bullet + "two</li></ul>");
}

TEST_F(AccountPage, TheSystemZoneIsSelectedAndNoEtcOrUtcZoneIsListed) {
    // The variable is set before form() opens the page, since the system zone is looked up to
    // choose the selected row.
    const zelto_test::ScopedEnv zone{"TZ", "Europe/Paris"};
    const QComboBox* zones = form().LIST_timeZones;
    EXPECT_EQ(zones->currentText(), "Europe/Paris");
    for (int row = 0; row < zones->count(); ++row) {
        EXPECT_FALSE(zones->itemText(row).startsWith("Etc") ||
                     zones->itemText(row).startsWith("UTC"))
            << zones->itemText(row).toStdString();
    }
}

TEST_F(AccountPage, TheStrengthBarFollowsThePassword) {
    const ProgressBar* bar = form().GRAPH_pwd_force;
    EXPECT_EQ(bar->barItem(), nullptr) << "a fresh bar until the first change";
    struct Step {
        const char* typed;
        QColor colour;
        double fraction;
    };
    // The width is the share of the four character classes present: one class fills 0.25 * 461 =
    // 115.25 pixels, three fill 345.75. Length plays no part, so "aB1!" fills the bar although it
    // is too short to be accepted. The order of the steps matters, as the last one expects the
    // colour left by the one before.
    const Step steps[] = {
        {"abcdefgh", {206, 53, 32}, 0.25},
        {"abcdEFG1", {167, 146, 29}, 0.75},
        {"aB1!", {148, 193, 28}, 1.0},
        {"", {148, 193, 28}, 0.0},  // cleared: emptied, colour kept
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        form().INPUT_pwd->setText(step.typed);
        // The bar item is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(bar->barItem(), nullptr);
        EXPECT_EQ(bar->barItem()->brush().color().rgb(), step.colour.rgb());
        // One pixel of tolerance allows for the fractional widths.
        EXPECT_NEAR(bar->barItem()->rect().width(), step.fraction * 461, 1.0);
    }
}

TEST_F(AccountPage, ALocalRefusalMarksEveryWrongFieldAndBlinksUntilThePasswordChanges) {
    // The name stays empty and the address ends in a one-letter domain, so both are refused.
    // "Abcdefg1" has 8 characters and three classes and is accepted; the confirmation differs from
    // it only in the case of the first letter, which is enough to be refused.
    form().INPUT_email->setText("someone@example.c");
    form().INPUT_pwd->setText("Abcdefg1");
    form().INPUT_confirm->setText("abcdefg1");
    // Taken before the click so that the end of the test can tell whether the login title reads
    // the same after the creation form was refused.
    const QString before = form().TXT_TITLE_login->text();
    QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);

    const auto message = [](const char* key) { return QString::fromLatin1(key); };
    EXPECT_EQ(form().TXT_TITLE_name->text(), message("WebServiceRegisterErrorUsername"));
    EXPECT_EQ(form().TXT_TITLE_email->text(), message("WebServiceRegisterErrorEmail"));
    EXPECT_EQ(form().TXT_TITLE_pwd->text(), "PassWord") << "a good password is not marked";
    EXPECT_EQ(form().TXT_TITLE_confirm->text(), message("WebServiceRegisterErrorPasswordVerify"));
    for (QLabel* title :
         {form().TXT_TITLE_name, form().TXT_TITLE_email, form().TXT_TITLE_confirm}) {
        EXPECT_EQ(title->styleSheet(), shell::styleTextRed);
        // A title marked by a local refusal is 38 pixels high instead of its usual 41, which the
        // end of the test expects to be restored.
        EXPECT_EQ(title->height(), 38);
    }
    const QList<QWidget*> marked = {form().INPUT_name, form().INPUT_email, form().INPUT_confirm};
    // The list comparison also fixes the order, which is that of the fields on the form from top
    // to bottom.
    EXPECT_EQ(page().marked(), marked);
    EXPECT_EQ(page().blinker()->interval(), 500);

    // Red at the first tick, normal at the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form().INPUT_confirm->styleSheet() == shell::styleEditError; }));
    // The step goes up by one at each tick: red is seen at 2 and normal at 3. It is read straight
    // after the wait, well within the 500 ms before the next tick would change it.
    EXPECT_EQ(page().blinkStep(), 2);
    for (QWidget* field : marked) {
        EXPECT_EQ(field->styleSheet(), shell::styleEditError);
    }
    // A field that is not marked keeps its normal style even while the others are red.
    EXPECT_EQ(form().INPUT_pwd->styleSheet(), shell::styleEditNormal);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form().INPUT_confirm->styleSheet() == shell::styleEditNormal; }));
    EXPECT_EQ(page().blinkStep(), 3);

    // Correcting the password stops it all and puts every title back.
    QTest::keyClick(form().INPUT_pwd, Qt::Key_X);
    // The typed X changes the password text, and this change alone ends the blinking, although the
    // name and the address are still wrong.
    EXPECT_FALSE(page().blinking());
    for (QWidget* field : marked) {
        EXPECT_EQ(field->styleSheet(), shell::styleEditNormal);
    }
    EXPECT_EQ(form().TXT_TITLE_name->text(), "Name");
    EXPECT_EQ(form().TXT_TITLE_name->styleSheet(), shell::styleTextDark);
    EXPECT_EQ(form().TXT_TITLE_confirm->height(), 41);
    EXPECT_EQ(form().TXT_TITLE_login->text(), before);
}

TEST_F(AccountPage, TheUserNameFieldTakesNoForeignCharacterAndNoSixteenth) {
    // Typed key by key because setText() would bypass the field's validator. The hyphen and the
    // dot are refused, "abcd_" takes 5 places and the first ten digits fill the remaining 10, so
    // the final "123" no longer fits.
    QTest::keyClicks(form().INPUT_name, "ab-c.d_1234567890123");
    EXPECT_EQ(form().INPUT_name->text(), "abcd_1234567890");
}

TEST_F(AccountPage, AnEmptyLoginSendsNothingAndBlinksBothLoginFields) {
    // Only the password is missing, yet both login fields are marked: the pair is refused as a
    // whole.
    form().INPUT_login->setText("someone");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    EXPECT_EQ(form().TXT_TITLE_login->styleSheet(), shell::styleTextRed);
    EXPECT_EQ(form().TXT_TITLE_passwrd->styleSheet(), shell::styleTextRed);
    EXPECT_EQ(page().marked(), (QList<QWidget*>{form().INPUT_login, form().INPUT_passwrd}));
    EXPECT_TRUE(page().blinking());
    // A counter still at zero shows that the refusal came before any request was started.
    EXPECT_EQ(controller().webServices->callCounter(), 0);

    // The focus reaching a field stops the blinking through the window.
    window->onInputFocus();
    // The window's focus handler was called directly, so the result does not depend on the test
    // window really getting the keyboard focus.
    EXPECT_FALSE(page().blinking());
    EXPECT_EQ(form().TXT_TITLE_login->styleSheet(), shell::styleTextDark);
}

// A message in place of a caption is read whole: its lines, descenders
// included, lie in its label and above the field under it, however long the
// translation.
TEST_F(AccountPage, RegistrationMessagesStandWholeAboveTheirFields) {
    struct Case {
        const char* english;  // of the four local refusals
        const char* longer;   // a translation that takes two lines
    };
    for (const Case& c :
         {Case{"1 to 15 letters, digits or underscores",
               "Von 1 bis 15 Buchstaben, Ziffern oder Unterstriche, jedoch keine Leerzeichen "
               "und keine Bindestriche in irgendeiner Form, bitte"},
          Case{"This e-mail address is not valid", "This e-mail address is not valid"}}) {
        SCOPED_TRACE(c.longer);
        const KeyTexts texts({{"WebServiceRegisterErrorUsername", c.english},
                              {"WebServiceRegisterErrorEmail", c.longer},
                              {"WebServiceRegisterErrorPassword",
                               "At least 8 characters and 3 of: a-z, A-Z, 0-9, signs"},
                              {"WebServiceRegisterErrorPasswordVerify", "The two passwords differ"},
                              {"WebServiceRegisterUsernameAlreadyExist",
                               "This user name is taken: choose another one, please"}});
        // Moves away from the account page so that the next form() opens a new one with this
        // round's texts. Without this the second round would still measure the page built with the
        // first round's texts.
        window->openMenuPage("parameters");
        // These values make all four checks fail at once: the name is empty, the domain has one
        // letter, "abc" is short and of a single class, and "abd" differs from it. All four titles
        // then carry a message.
        form().INPUT_email->setText("someone@example.c");
        form().INPUT_pwd->setText("abc");
        form().INPUT_confirm->setText("abd");
        QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);
        const std::pair<QLabel*, QLineEdit*> shown[] = {
            {form().TXT_TITLE_name, form().INPUT_name},
            {form().TXT_TITLE_email, form().INPUT_email},
            {form().TXT_TITLE_pwd, form().INPUT_pwd},
            {form().TXT_TITLE_confirm, form().INPUT_confirm}};
        // The text rectangle is measured in the label's own coordinates, so it is moved by the
        // label's position before its bottom is compared with the top of the field. That
        // comparison holds because title and field lie in the same zone. The text must also not
        // look like markup to Qt.
        const auto expectWhole = [](QLabel* title, const QLineEdit* field) {
            SCOPED_TRACE(title->objectName().toStdString());
            EXPECT_EQ(title->styleSheet(), shell::styleTextRed);
            EXPECT_FALSE(Qt::mightBeRichText(title->text())) << title->text().toStdString();
            EXPECT_TRUE(zelto_gui_test::textFits(title));
            EXPECT_LT(zelto_gui_test::labelTextRect(title).translated(title->pos()).bottom(),
                      field->y())
                << "over the field";
        };
        for (const auto& [title, field] : shown) {
            expectWhole(title, field);
        }
        // The service's refusals take the same place.
        page().showRegisterErrors("duplicate_username");
        // The name title still carried the local refusal when the service's key arrived, so this
        // also covers one message replacing another.
        expectWhole(form().TXT_TITLE_name, form().INPUT_name);
    }
}

TEST_F(AccountPage, RegisterErrorsShowUnderTheirFieldOrInTheOverlay) {
    struct Case {
        const char* key;
        // Pointers to members let the table name widgets without having a form; they are applied
        // to the current form only inside the loop.
        QLineEdit* Ui_PageAccount::*field;  // null: none marked
        QLabel* Ui_PageAccount::*title;
        const char* shown;  // under the title, or in the overlay
    };
    const Case cases[] = {
        {"duplicate_username", &Ui_PageAccount::INPUT_name, &Ui_PageAccount::TXT_TITLE_name,
         "WebServiceRegisterUsernameAlreadyExist"},
        {"weak_password", &Ui_PageAccount::INPUT_pwd, &Ui_PageAccount::TXT_TITLE_pwd,
         "WebServiceRegisterErrorPasswordWeak"},
        {"mismatching_passwords", &Ui_PageAccount::INPUT_confirm,
         &Ui_PageAccount::TXT_TITLE_confirm, "WebServiceRegisterErrorPasswordVerify"},
        {"bad_timezone", nullptr, nullptr, "WebServiceRegisterErrorTimezone"},
        {"register_off", nullptr, nullptr, "WebServiceRegisterClosed"},
        {"unknown_key", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case has to start clean. Stopping the blinking clears the marks and titles of the
        // previous case, and closing the overlay keeps an earlier message box from passing for the
        // new one, as "bad_timezone" and "register_off" follow each other.
        page().stopBlink();
        overlay().showPanel(OverlayMode::Closed, "next case");
        page().showRegisterErrors(c.key);
        // Blinking starts for each key, even for "unknown_key", which marks no field and leaves
        // the overlay closed.
        EXPECT_TRUE(page().blinking());
        if (c.field != nullptr) {
            EXPECT_EQ(page().marked(), (QList<QWidget*>{form().*c.field}));
            EXPECT_EQ((form().*c.title)->text(), c.shown);
            EXPECT_EQ((form().*c.title)->styleSheet(), shell::styleTextRed);
            // Unlike a local refusal, which sets 38 pixels, an error key leaves the title at 41.
            EXPECT_EQ((form().*c.title)->height(), 41) << "the height stays";
            EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        } else {
            EXPECT_TRUE(page().marked().isEmpty());
            EXPECT_EQ(overlay().mode(),
                      c.shown != nullptr ? OverlayMode::MessageBox : OverlayMode::Closed);
            if (c.shown != nullptr) {
                EXPECT_EQ(overlay().text(), c.shown);
            }
        }
    }
}

// Against the local web service, which answers hello and register.
class AccountRequests : public AccountPage {
protected:
    // Both the outer service and the web service inside it have their own token check, and each is
    // switched off, so that the requests of these tests are answered without one.
    AccountRequests() {
        service.set_require_token(false);
        service.web_service().set_require_token(false);
    }

    zelto_test::LocalProgramServices local;
    // A shorthand for a member of the object above; it must stay declared after it, because
    // members are initialised in the order of their declaration.
    zelto_test::peers::AppServicePeer& service = local.service;
};

TEST_F(AccountRequests, ALoginStoresWhatItSentNotTheFieldsAsEditedSince) {
    service.web_service().script("hello", {.body = {{"User", {{"Name", "alice"}}}}});
    form().INPUT_login->setText("alice");
    form().INPUT_passwrd->setText("Typed pw 1");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    // Edited while the request runs.
    form().INPUT_login->setText("mallory");
    // The click only starts the request. Its answer is handled once the wait below runs the event
    // loop, so both edits are in place by then, and a page that read its fields again would store
    // "mallory" and "other".
    form().INPUT_passwrd->setText("other");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored("Identity").isEmpty(); }, 10000));
    EXPECT_EQ(stored("Identity"), "alice");
    EXPECT_EQ(stored("Credential"), "Typed pw 1") << "read back unscrambled";
    EXPECT_TRUE(engineGot("setUser(alice|Typed pw 1)"));
    // The last hello is the one examined, and it must carry the values present at the click.
    const auto hello = service.requests_of("hello").back().body;
    EXPECT_EQ(hello["userIdentity"], "alice");
    EXPECT_EQ(hello["userCredential"], "Typed pw 1");
    EXPECT_EQ(rootMenu().userName(), "alice");
}

TEST_F(AccountRequests, ALoginWithoutAUserNameStoresNothingAndMarksTheLogin) {
    // The service does answer, but with an empty name, and the page treats that as a failed login.
    service.web_service().script("hello", {.body = {{"User", {{"Name", ""}}}}});
    form().INPUT_login->setText("alice");
    form().INPUT_passwrd->setText("wrong");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    // Nothing is stored in this case, so the start of the blinking is the sign that the answer has
    // been handled. The checks for absent values below mean something only after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().blinking(); }, 10000));
    EXPECT_EQ(page().marked(), (QList<QWidget*>{form().INPUT_login, form().INPUT_passwrd}));
    EXPECT_EQ(stored("Identity"), "");
    EXPECT_FALSE(engineGot("setUser(alice|wrong)"));
}

TEST_F(AccountRequests, ARegistrationBeforeAnyTestStoresWhatItSentAndShowsTheStartPage) {
    // What follows a registration depends on whether a test was requested before. This branch
    // needs None, so the test stops if the fixture starts differently.
    ASSERT_EQ(controller().requestedTestType, app::ApplicationController::None);
    window->show();
    fillCreation("newuser", "Abcdefg1");
    form().BOX_stay->setChecked(true);
    // Read before the click, because the page is gone by the time the sent zone is compared.
    const QString zone = form().LIST_timeZones->currentText();
    QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);
    // Overwrites the form after the click with other values that are valid too, so only the copy
    // made for the request can explain the stored "newuser".
    fillCreation("changed", "Zyxwvut9");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored("Identity").isEmpty(); }, 10000));
    EXPECT_EQ(stored("Identity"), "newuser");
    EXPECT_EQ(stored("Credential"), "Abcdefg1");
    EXPECT_TRUE(engineGot("setUser(newuser|Abcdefg1)"));
    const auto sent = service.requests_of("register").back().body;
    EXPECT_EQ(sent["username"], "newuser");
    EXPECT_EQ(sent["password"], "Abcdefg1");
    EXPECT_EQ(sent["passwordVerify"], "Abcdefg1");
    EXPECT_EQ(sent["email"], "newuser@example.museum");
    EXPECT_EQ(sent["timezone"], zone.toStdString());
    EXPECT_EQ(sent["stayInformed"], true);
    EXPECT_EQ(rootMenu().userName(), "newuser");
    EXPECT_EQ(overlay().mode(), OverlayMode::Toast);
    EXPECT_EQ(overlay().text(), "GDPR1_init");

    // The start page, not the end of the program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !objects().accountPage; }));
    // A real page has taken the place of the account page and the window stays open. With a test
    // requested beforehand, the next test expects the page code None instead.
    EXPECT_NE(window->currentPageCode(), app::PageCode::None);
    EXPECT_FALSE(window->isClosing());
}

TEST_F(AccountRequests, ARegistrationAfterATestLeavesTheWayBackToTheOverlay) {
    // Any requested test selects the other way out: the toast is told to return when it closes,
    // and the window has no page code to go to by itself.
    controller().requestedTestType = app::ApplicationController::Speed;
    fillCreation("second", "Abcdefg1");
    QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored("Identity").isEmpty(); }, 10000));
    EXPECT_EQ(overlay().mode(), OverlayMode::Toast);
    EXPECT_TRUE(overlay().returnAfterClose());
    EXPECT_EQ(window->currentPageCode(), app::PageCode::None);
    EXPECT_EQ(window->previousPageCode(), app::PageCode::None);
}

// As ./run.sh starts the local service, keeping the accounts registered with
// it: a new user registers, and once signed out again logs in with the e-mail
// and password chosen, after a refused wrong password.
TEST_F(AccountRequests, WithKeptAccountsANewUserRegistersThenLogsIn) {
    service.set_user_accounts(true);
    fillCreation("newuser", "Abcdefg1");
    QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored("Identity").isEmpty(); }, 10000));
    EXPECT_EQ(stored("Identity"), "newuser");
    EXPECT_EQ(rootMenu().userName(), "newuser");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !objects().accountPage; }));
    // The hello that follows a registration answered.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both conditions are needed: the call list can be empty before the hello has started,
            // and a hello that was received may still be unanswered. An answer arriving after the
            // sign-out below could otherwise set the user name again.
            return !service.requests_of("hello").empty() &&
                   controller().webServices->calls().isEmpty();
        },
        10000));

    // Signing out takes both steps, the stored identity and the user shown by the root menu. With
    // a user signed in, the account entry opens the user card and not the login form that is
    // needed next.
    controller().settingsStore->setValue("Identity", "");  // signed out
    rootMenu().setUser(QString(), 0, 0);
    form().INPUT_login->setText("newuser@example.museum");
    form().INPUT_passwrd->setText("Abcdefg2");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().blinking(); }, 10000));
    // The refused password, different only in its last digit, leaves the menu without a user.
    EXPECT_EQ(rootMenu().userName(), "");

    form().INPUT_passwrd->setText("Abcdefg1");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    // The identity stored is what was typed, here the e-mail address, while the menu shows the
    // user name that the service returned for it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stored("Identity") == "newuser@example.museum"; }, 10000));
    EXPECT_EQ(stored("Credential"), "Abcdefg1");
    EXPECT_EQ(rootMenu().userName(), "newuser");
}

// The card after registering and after logging in again shows the account as
// registered, and the counters of the account and of this computer, which ran
// tests before the account existed.
TEST_F(AccountRequests, TheUserCardShowsTheAccountAndTheComputersOwnFigures) {
    service.set_user_accounts(true);
    controller().startupSteps.clear();  // the program started long ago
    // The identifier must equal the one in the results sent below, since that is what ties those
    // results to this computer.
    engine->deviceRecord =
        zelto_gui_test::RecordedEngine::fromJson<zelto::Device>(R"({"uuid":"this-computer"})");
    const auto key = zelto_test::peers::web_service::envelope_key();
    ASSERT_TRUE(key.has_value());
    int run = 0;
    // Six results are sent: three speed and one each of full, browse and streaming. The card's
    // counters 6, 3, 1, 1 and 1 come from this list, so changing it means changing them too. The
    // run number goes from 1 to 6, which keeps the results distinct.
    for (const char* type : {"speed", "speed", "full", "browse", "streaming", "speed"}) {
        const nlohmann::json document = {{"type", type},
                                         {"scenarioRunId", ++run},
                                         {"startDateTimeUTC", "2026-12-19T06:00:00Z"},
                                         {"uuid", "this-computer"}};
        // Sent straight to the service, without the window and before the registration, so the
        // results belong to the computer and to no account.
        const auto answer = zelto_test::https_client::exchange(
            service.port(), false, service.ca_pem_path(),
            zelto_test::https_client::request_text(
                "/ruvoV2/saveResult",
                zelto_test::peers::web_service::seal(document.dump(), *key).value(), "127.0.0.1"));
        ASSERT_EQ(answer.status, 200);
    }

    fillCreation("newuser", "Abcdefg1");
    form().BOX_stay->setChecked(true);
    const int paris = form().LIST_timeZones->findText("Europe/Paris");
    // findText() gives -1 for a missing entry, and selecting that would clear the choice.
    ASSERT_GE(paris, 0);
    form().LIST_timeZones->setCurrentIndex(paris);
    QTest::mouseClick(form().BUTTON_create, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !objects().accountPage; }, 10000));

    // Goes to another page first so that the account entry builds a new card with current figures.
    // An ASSERT in here leaves only the lambda, and the test carries on after the call.
    const auto expectCard = [&] {
        window->openMenuPage("parameters");
        window->openMenuPage("account");
        ASSERT_NE(objects().userPage, nullptr);
        const Ui_PageUser& card = objects().userPage->form();
        // The e-mail address marks the arrival of the service's answer; the other texts are read
        // only after it has appeared.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return card.TXT_email->text() == "newuser@example.museum"; }, 10000))
            << card.TXT_email->text().toStdString();
        EXPECT_EQ(card.TXT_name->text(), "newuser");
        EXPECT_EQ(card.TXT_fuseau->text(), "Europe/Paris");
        EXPECT_EQ(card.TXT_informed->text(), "Yes");
        EXPECT_EQ(card.TXT_count_tests_global_html->text(), "CardTests_0");
        EXPECT_EQ(card.TXT_count_tests->text(), "6");
        EXPECT_EQ(card.TXT_count_tests_speed->text(), "3");
        EXPECT_EQ(card.TXT_count_tests_full->text(), "1");
        EXPECT_EQ(card.TXT_count_tests_browse->text(), "1");
        EXPECT_EQ(card.TXT_count_tests_stream->text(), "1");
        // The two counts differ on purpose: 0 for the account, created after the results were
        // sent, and 6 for the computer.
        EXPECT_EQ(rootMenu().testsCount(), 0) << "the account ran none yet";
        EXPECT_EQ(rootMenu().testsHereCount(), 6);
    };
    {
        SCOPED_TRACE("registered");
        expectCard();
    }

    // Signed out, then in again with the e-mail.
    controller().settingsStore->setValue("Identity", "");
    rootMenu().setUser(QString(), 0, 0);
    // The user card is still open, so the window leaves it first; form() then opens the account
    // entry again, now with the login fields.
    window->openMenuPage("parameters");
    form().INPUT_login->setText("newuser@example.museum");
    form().INPUT_passwrd->setText("Abcdefg1");
    QTest::mouseClick(form().BUTTON_connect, Qt::LeftButton);
    // The card is checked only once the menu shows the name, as before that the account entry
    // could still lead to the login form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootMenu().userName() == "newuser"; }, 10000));
    {
        SCOPED_TRACE("logged in");
        expectCard();
    }
}

}  // namespace
