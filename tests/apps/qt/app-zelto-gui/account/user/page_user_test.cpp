// The user page: the card filled from the user record, the placeholders kept
// without a hello reply, its form and the synchronise button.
#include "account/page_user.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "account/page_user_form.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/form_check.h"
#include "apps/support/local_program_services.h"
#include "apps/support/qt_printers.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::Face;
using zelto_gui_test::KeyTexts;
using zelto_gui_test::WindowFixture;

class UserPage : public WindowFixture {
protected:
    PageUser& page() {
        // The page is opened through the menu on the first call only; later calls return the same
        // object. A test can therefore set up texts or a hello reply first, provided it does so
        // before its first call of page() or form().
        if (!objects().userPage) {
            rootMenu().setUser("someone", 3, 1);
            window->openMenuPage("account");
        }
        return *objects().userPage;
    }
    const Ui_PageUser& form() { return page().form(); }
};

TEST_F(UserPage, TheCardShowsTheRecordAsWritten) {
    // The singular and plural keys get different texts, so a count shown through the wrong key is
    // noticed. "yes!" and "no!" likewise prove that the flag goes through the key texts.
    const KeyTexts texts(
        {{"CardTest_%1", "%1 test"}, {"CardTests_%1", "%1 tests"}, {"Yes", "yes!"}, {"No", "no!"}});
    app::M_User user;
    user.setName("<b>bold</b>");
    user.setEmail("someone@example.org");
    user.setTimezone("Europe/Paris");
    user.setStayInformed(true);
    // This is a reference into the user's own record, so the later setTests calls change what the
    // next setUser reads.
    app::M_UserStats& stats = *user.Stats();
    stats.setTests(1234567);
    // The largest unsigned 32-bit value: passed through a signed int on the way to the label, it
    // would show as -1.
    stats.setTestsOnDevice(4294967295u);
    stats.setTestsOnDeviceFull(0);
    stats.setTestsOnDeviceSpeed(12);
    stats.setTestsOnDeviceBrowse(1000);
    stats.setTestsOnDeviceStream(7);
    stats.setTestsFull(99);  // account-wide by type: not shown
    page().setUser(&user);

    // Each row pairs a pointer to a label member with its expected text, so one loop can check the
    // labels of whichever form the page holds.
    struct Shown {
        QLabel* Ui_PageUser::*label;
        const char* text;
    };
    const Shown shown[] = {
        {&Ui_PageUser::TXT_name, "<b>bold</b>"},
        {&Ui_PageUser::TXT_email, "someone@example.org"},
        {&Ui_PageUser::TXT_fuseau, "Europe/Paris"},
        {&Ui_PageUser::TXT_informed, "yes!"},
        {&Ui_PageUser::TXT_count_tests_global_html, "1234567 tests"},
        {&Ui_PageUser::TXT_count_tests, "4294967295"},
        {&Ui_PageUser::TXT_count_tests_full, "0"},
        {&Ui_PageUser::TXT_count_tests_speed, "12"},
        {&Ui_PageUser::TXT_count_tests_browse, "1000"},
        {&Ui_PageUser::TXT_count_tests_stream, "7"},
    };
    for (const Shown& s : shown) {
        const QLabel* label = form().*s.label;
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->text(), s.text);
        // Plain text keeps the markup in the name literal. With QLabel's default automatic
        // detection, "<b>bold</b>" would be rendered as bold text while text() still returned the
        // same string, so the text check alone would not notice.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }

    user.setStayInformed(false);
    // The record is handed over again after each change, as the page is only expected to take
    // values when setUser runs.
    page().setUser(&user);
    EXPECT_EQ(form().TXT_informed->text(), "no!");

    // One test, but none or many tests.
    for (const auto& [tests, text] : {std::pair{1u, "1 test"}, {0u, "0 tests"}, {2u, "2 tests"}}) {
        stats.setTests(tests);
        page().setUser(&user);
        EXPECT_EQ(form().TXT_count_tests_global_html->text(), text);
    }
}

TEST_F(UserPage, WithoutAHelloReplyThePlaceholdersStay) {
    // This is the precondition of the test: with a reply already held, the page would open on that
    // user and the labels would no longer show the "." they start with.
    ASSERT_EQ(controller().webServices->helloReply(), nullptr);
    for (const QLabel* label :
         {form().TXT_name, form().TXT_email, form().TXT_fuseau, form().TXT_informed,
          form().TXT_count_tests, form().TXT_count_tests_global_html}) {
        EXPECT_EQ(label->text(), ".") << label->objectName().toStdString();
    }
}

// The page opens on the user of the last hello the service answered.
TEST_F(UserPage, OpeningThePageShowsTheUserOfTheLastHello) {
    zelto_test::LocalProgramServices local;
    // No authentication runs in this test, so both token checks are turned off; otherwise the
    // hello would depend on a token that was never requested.
    local.service.set_require_token(false);
    local.service.web_service().set_require_token(false);
    // The reply is scripted before the request goes out, so the first hello already gets it.
    local.service.web_service().script("hello", {.body = {{"User",
                                                           {{"Name", "alice"},
                                                            {"Email", "alice@example.org"},
                                                            {"Stats", {{"TestsOnDevice", 5}}}}}}});
    // The page is still closed at this point. The first form() call below opens it, after the
    // reply has come, so the labels must be filled from the stored reply and not by an update of
    // an open page.
    controller().webServices->requestHello("alice", "pw");
    // The reply arrives through the event loop, which qWaitFor keeps running for up to 10 seconds.
    // The assertion stops the test there if no reply came.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller().webServices->helloReply() != nullptr; }, 10000));
    EXPECT_EQ(form().TXT_name->text(), "alice");
    EXPECT_EQ(form().TXT_email->text(), "alice@example.org");
    EXPECT_EQ(form().TXT_count_tests->text(), "5");
}

// Each row names a widget and gives its expected rectangle (x, y, width, height), face and style
// sheet. The style sheets are passed by address.
TEST_F(UserPage, FormGlyphsFacesAndStacking) {
    zelto_gui_test::checkForm(
        page(),
        {
            {"TXT_name",
             nullptr,
             nullptr,
             {130, 50, 181, 31},
             20,
             Face::bold,
             &shell::styleTextLime},
            {"TXT_count_tests_global_html",
             nullptr,
             nullptr,
             {130, 70, 171, 31},
             15,
             Face::bold,
             &shell::styleTextDark},
            {"TXT_title_tests_full",
             nullptr,
             nullptr,
             {40, 80, 161, 31},
             12,
             Face::light,
             &shell::styleTextDark},
            {"TXT_informed",
             nullptr,
             nullptr,
             {20, 190, 241, 31},
             16,
             Face::regular,
             &shell::styleTextDark},
            {"LOGO_light",
             nullptr,
             nullptr,
             {150, 10, 91, 91},
             80,
             Face::icons,
             &shell::styleTextDark},
            {"LOGO_me", nullptr, nullptr, {46, 40, 81, 71}, 50, Face::icons, &shell::styleTextDark},
            {"BUTTON_synchronize",
             nullptr,
             nullptr,
             {60, 150, 231, 41},
             14,
             Face::regular,
             &shell::styleButtonLime},
        });
    // text() returns the source string, so the entity is compared as written. The label needs rich
    // text to turn that entity into a single glyph of the icon face; as plain text it would show
    // the characters of the entity.
    EXPECT_EQ(form().LOGO_light->text(), "&#xe076;");
    EXPECT_EQ(form().LOGO_me->text(), "&#xe018;");
    EXPECT_EQ(form().LOGO_me->textFormat(), Qt::RichText);
    EXPECT_EQ(form().ZONE_main->styleSheet(), shell::styleWhiteBoxLime);
    EXPECT_EQ(form().LINE_trick_top->styleSheet(), shell::styleTextGrey);
    EXPECT_EQ(form().TXT_title_tests_stream->text(), "StreamingTest");

    // The background lowest, the card's total line highest.
    const QObjectList children = page().children();
    const auto at = [&](const QWidget* widget) { return children.indexOf(widget); };
    EXPECT_EQ(at(form().ZONE_background), 0);
    EXPECT_EQ(at(form().TXT_count_tests_global_html), children.size() - 1);
    EXPECT_LT(at(form().ZONE_main), at(form().BUTTON_synchronize));
}

TEST_F(UserPage, ALongSynchroniseTextIsElidedAShortOneShownWhole) {
    {
        // The key text has to be in place before the page is built, because the button is checked
        // straight after construction. The inner block ends this page and its texts before the
        // short text is set.
        const KeyTexts texts({{"SynchronizeYour", QString(200, QChar('w'))}});
        PageUser longer(nullptr, window.get(), &controller());
        const QPushButton* button = longer.form().BUTTON_synchronize;
        // U+2026 is the single ellipsis character that Qt's eliding appends, not three dots.
        EXPECT_TRUE(button->text().endsWith(QChar(0x2026)));
        // The width is measured with the button's own font, since the same text takes a different
        // width in another one.
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
    }
    const KeyTexts texts({{"SynchronizeYour", "Sync"}});
    PageUser shorter(nullptr, window.get(), &controller());
    EXPECT_EQ(shorter.form().BUTTON_synchronize->text(), "Sync");
}

TEST_F(UserPage, SynchronisingWithoutStoredCredentialsShowsError210) {
    const KeyTexts texts({{"unexpected_error_occured", "error %1"}});
    // The click records the pending action first, then fails for want of credentials: the message
    // box opens and the call counter stays at 0, so no request was made. The code AE210 takes the
    // place of %1 in the key text.
    QTest::mouseClick(form().BUTTON_synchronize, Qt::LeftButton);
    EXPECT_EQ(controller().pendingAction, app::ApplicationController::Synchronize);
    EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
    EXPECT_EQ(overlay().text(), "error AE210");
    EXPECT_EQ(controller().webServices->callCounter(), 0);
}

}  // namespace
