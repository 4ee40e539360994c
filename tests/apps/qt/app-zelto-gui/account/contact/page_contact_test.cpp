// The contact page in the main window: its form and texts, the e-mail check,
// the refusals with their red titles and blinking fields, the end of the
// blinking when an input field gets the focus, and a sound form sent to the
// local web service as typed; the ticket's end, accepted or refused, empties
// the top bar's title.
#include "account/page_contact.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "account/page_contact_form.h"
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

// Works on the page that the main window itself opens, so a click on the send button runs with the
// window's overlay, controller and web services, which the tests then look at. The helpers reach
// the page through page(), so whichever a test calls first also opens it.
class ContactPage : public WindowFixture {
protected:
    // Opens the page on first use and afterwards returns the one held by objects(). It relies on
    // openMenuPage() having filled contactPage by the time it returns.
    PageContact& page() {
        if (!objects().contactPage) {
            window->openMenuPage("contact");
        }
        return *objects().contactPage;
    }
    const Ui_PageContact& form() { return page().form(); }
    // setText() is not filtered by a field's validator, so a malformed address such as
    // "camille@example" gets in and is left for the send step to refuse.
    void fill(const QString& name, const QString& email, const QString& message) {
        form().INPUT_name->setText(name);
        form().INPUT_email->setText(email);
        form().INPUT_message->setText(message);
    }
    // The tests check marks, timer and overlay right after this call, so the page has to handle
    // the click before mouseClick() returns.
    void send() { QTest::mouseClick(form().BUTTON_send, Qt::LeftButton); }
    // Includes the hint under the address: it is never marked, yet it must be dark like the others
    // once the focus has reached a field.
    QList<QLabel*> titles() {
        return {form().TXT_TITLE_email, form().TXT_TITLE_name, form().TXT_TITLE_message,
                form().TXT_TITLE_check};
    }
    // Same order as page().marked() gives when all three are empty: address, name, message.
    QList<QLineEdit*> inputs() {
        return {form().INPUT_email, form().INPUT_name, form().INPUT_message};
    }
};

// The texts are installed before page() first builds the page, so the form finds them when it
// fills its labels. "Send" is expected as "SEND" because the button shows its text in capitals.
TEST_F(ContactPage, FormPlacesFacesStylesAndTexts) {
    const KeyTexts texts({{"ContactTitle", "Write to us"},
                          {"ContactSubTitle", "We answer within two days"},
                          {"Name", "Your name"},
                          {"Email", "Your e-mail"},
                          {"ContactCheckValid", "Check the address"},
                          {"Message", "Your message"},
                          {"BSend", "Send"}});
    // Every part sits right on the page.
    const char* const on = "PageContact";
    // clang-format off
    const std::vector<zelto_gui_test::FormRow> rows = {
        {"ZONE_background", "QWidget", on, {0, 0, 1000, 550}, 0, Face::any, &shell::styleBackgroundLight},
        {"ZONE_TitleDesc", "QWidget", on, {30, 10, 951, 41}, 0, Face::any, &shell::styleBackgroundWhite},
        {"TXT_TITLE", "QLabel", on, {30, 60, 511, 71}, 20, Face::bold, &shell::styleTextDark, "Write to us"},
        {"TXT_TITLE_sub", "QLabel", on, {70, 20, 901, 21}, 14, Face::any, &shell::styleTextLime, "We answer within two days"},
        {"TXT_TITLE_name", "QLabel", on, {50, 140, 311, 17}, 14, Face::any, &shell::styleTextDark, "Your name"},
        {"INPUT_name", "QLineEdit", on, {50, 160, 491, 31}, 14, Face::any, &shell::styleEditNormal},
        {"TXT_TITLE_email", "QLabel", on, {50, 220, 311, 17}, 14, Face::light, &shell::styleTextDark, "Your e-mail"},
        {"INPUT_email", "QLineEdit", on, {50, 240, 491, 31}, 14, Face::any, &shell::styleEditNormal},
        {"TXT_TITLE_check", "QLabel", on, {50, 300, 491, 111}, 14, Face::any, &shell::styleTextDark, "Check the address"},
        {"TXT_TITLE_message", "QLabel", on, {560, 140, 311, 17}, 14, Face::any, &shell::styleTextDark, "Your message"},
        {"INPUT_message", "QLineEdit", on, {560, 160, 421, 201}, 14, Face::any, &shell::styleEditNormal},
        {"BUTTON_send", "QPushButton", on, {810, 370, 171, 40}, 16, Face::any, &shell::styleButtonLime, "SEND"},
        {"LOGO_TITLE", "QLabel", on, {5, 0, 51, 61}, 40, Face::icons, &shell::styleTextDark, "&#xe00c;"},
    };
    // clang-format on
    zelto_gui_test::checkForm(page(), rows);
    // The message field is a one-line edit 201 pixels high; without the top alignment its text
    // would sit halfway down.
    EXPECT_EQ(form().INPUT_message->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Stacking: the background at the bottom, the title glyph on top.
    const QObjectList& children = page().children();
    // Qt paints sibling widgets in the order of the children list, so a higher index means closer
    // to the viewer.
    const auto at = [&](QWidget* widget) { return children.indexOf(widget); };
    EXPECT_LT(at(form().ZONE_background), at(form().TXT_TITLE_check));
    EXPECT_LT(at(form().ZONE_TitleDesc), at(form().TXT_TITLE_sub));
    // The glyph spans x 5 to 56 and so overlaps the title strip, which starts at x 30; lower in
    // the stack it would be partly covered.
    EXPECT_LT(at(form().TXT_TITLE_sub), at(form().LOGO_TITLE));
}

TEST_F(ContactPage, TheAddressNeedsALastLabelOfTwoLettersOrMore) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // The accepted rows go up to a last label of ten letters, so an upper limit on its length
    // would show here. The refused ones each break one thing: a one-letter last label, no last
    // label, no @, a space, nothing at all.
    const Case cases[] = {
        {"someone@example.fr", true},         {"Some.One+tag@Mail.Example.COM", true},
        {"someone@example.info", true},       {"someone@example.museum", true},
        {"someone@example.technology", true}, {"someone@example.c", false},
        {"someone@example", false},           {"someone.example.org", false},
        {"some one@example.org", false},      {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        form().INPUT_email->setText(c.address);
        EXPECT_EQ(form().INPUT_email->hasAcceptableInput(), c.accepted);
    }
    // Typed key by key, a long last label is kept whole.
    form().INPUT_email->clear();
    // Unlike setText(), typing passes each intermediate text to the validator, which can swallow a
    // key. Every prefix on the way to ".museum" must therefore be tolerated, or letters would go
    // missing.
    QTest::keyClicks(form().INPUT_email, "someone@example.museum");
    EXPECT_EQ(form().INPUT_email->text(), "someone@example.museum");
}

// All cases run on the same page, so each one starts with the marks of the case before. After "all
// empty", the "wrong address" case also proves that the name and message titles go back to dark.
TEST_F(ContactPage, EachWrongFieldIsMarkedAndNothingIsSent) {
    struct Case {
        const char* label;
        const char* name;
        const char* email;
        const char* message;
        // A function of the form rather than a ready list, so that the table needs no widget
        // pointers; it is resolved in the loop once the page exists.
        QList<QLineEdit*> (*marked)(const Ui_PageContact&);
    };
    const Case cases[] = {
        {"all empty", "", "", "",
         [](const Ui_PageContact& f) {
             return QList<QLineEdit*>{f.INPUT_email, f.INPUT_name, f.INPUT_message};
         }},
        {"wrong address", "Camille", "camille@example", "Hello",
         [](const Ui_PageContact& f) { return QList<QLineEdit*>{f.INPUT_email}; }},
        {"empty message", "Camille", "camille@example.org", "",
         [](const Ui_PageContact& f) { return QList<QLineEdit*>{f.INPUT_message}; }},
        {"empty name", "", "camille@example.org", "Hello",
         [](const Ui_PageContact& f) { return QList<QLineEdit*>{f.INPUT_name}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fill(c.name, c.email, c.message);
        send();
        const QList<QLineEdit*> marked = c.marked(form());
        // The list comparison is sensitive to order, so the marks must come as address, name,
        // message and not merely be the same set.
        EXPECT_EQ(page().marked(), marked);
        const std::pair<QLineEdit*, QLabel*> titled[] = {
            {form().INPUT_email, form().TXT_TITLE_email},
            {form().INPUT_name, form().TXT_TITLE_name},
            {form().INPUT_message, form().TXT_TITLE_message}};
        for (const auto& [input, title] : titled) {
            // For "wrong address" only the address title is red; the name and message titles must
            // be dark.
            EXPECT_EQ(title->styleSheet(),
                      marked.contains(input) ? shell::styleTextRed : shell::styleTextDark);
        }
        EXPECT_EQ(form().TXT_TITLE_check->styleSheet(), shell::styleTextDark)
            << "the hint never turns red";
        EXPECT_TRUE(page().blinker()->isActive());
        // The count covers the whole loop, since the controller is the same for each case.
        EXPECT_EQ(controller().webServices->callCounter(), 0);
    }
}

TEST_F(ContactPage, MarkedFieldsBlinkUntilAnInputFieldGetsTheFocus) {
    // The form is still empty, so this marks all three inputs.
    send();
    EXPECT_EQ(page().blinker()->interval(), 500);
    // Titles turn red with the click, but the fields change only on the timer's ticks, so right
    // after sending they still look normal.
    for (QLineEdit* input : inputs()) {
        EXPECT_EQ(input->styleSheet(), shell::styleEditNormal) << "normal until the first tick";
    }
    // Red at the first tick, normal at the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form().INPUT_message->styleSheet() == shell::styleEditError; }));
    // The wait watched the message field alone; the other two must have changed in that same tick.
    for (QLineEdit* input : inputs()) {
        EXPECT_EQ(input->styleSheet(), shell::styleEditError);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form().INPUT_message->styleSheet() == shell::styleEditNormal; }));

    // A second click while red starts the count again: red at its first tick.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form().INPUT_email->styleSheet() == shell::styleEditError; }));
    send();
    // Stands for one timer tick without waiting for it. Had send() not restarted the count, this
    // swap would take the red fields back to normal instead of showing them red.
    page().swapBlink();
    EXPECT_EQ(form().INPUT_email->styleSheet(), shell::styleEditError);

    // The focus reaching a field stops it all through the window, red or not.
    window->onInputFocus();
    EXPECT_FALSE(page().blinker()->isActive());
    for (QLineEdit* input : inputs()) {
        EXPECT_EQ(input->styleSheet(), shell::styleEditNormal);
    }
    for (QLabel* title : titles()) {
        EXPECT_EQ(title->styleSheet(), shell::styleTextDark);
    }
    EXPECT_EQ(page().marked().size(), 3) << "kept until the next send";
}

TEST_F(ContactPage, FocusWithoutBlinkingStillPutsTheTitlesBack) {
    send();
    // Stopping the timer by hand separates the two effects: resetting the titles must not depend
    // on the blinker still running.
    page().blinker()->stop();
    ASSERT_EQ(form().TXT_TITLE_name->styleSheet(), shell::styleTextRed);
    window->onInputFocus();
    for (QLabel* title : titles()) {
        EXPECT_EQ(title->styleSheet(), shell::styleTextDark);
    }
}

// Against the local web service, which answers openTicket.
class ContactRequests : public ContactPage {
protected:
    ContactRequests() {
        // The service and the web service inside it each have their own token requirement; both
        // are lifted so that openTicket is answered without one.
        service.set_require_token(false);
        service.web_service().set_require_token(false);
    }

    zelto_test::LocalProgramServices local;
    // A reference into `local`, so it has to be declared after it: members are initialised in
    // declaration order.
    zelto_test::peers::AppServicePeer& service = local.service;
};

TEST_F(ContactRequests, ASoundFormIsSentAsTypedAndThankedByAToast) {
    const KeyTexts texts({{"Waiting", "Please wait"},
                          {"ContactSent", "Sent"},
                          {"ContactResponse", "We will answer"}});
    objects().rootMenu->selectByName("contact");  // as the menu opens it, with its title
    const QLabel* title = objects().topBar->findChild<QLabel*>("TXT_menuTop_title");
    ASSERT_NE(title, nullptr);
    // The title must hold something now, or finding it empty at the end would prove nothing.
    ASSERT_FALSE(title->text().isEmpty());
    // Two spaces count as a name, since the field is not empty. The spaces around the message and
    // the capitals in the address would reveal any trimming or lower-casing on the way to the
    // service.
    fill("  ", "Camille@Example.Museum", " Line one ");
    send();
    EXPECT_TRUE(page().marked().isEmpty());
    EXPECT_FALSE(page().blinker()->isActive());
    // The busy state is checked before the event loop runs again; the reply can only be handled
    // during the wait below.
    EXPECT_EQ(overlay().mode(), OverlayMode::BusyLoader);
    EXPECT_EQ(overlay().text(), "Please wait");

    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay().mode() == OverlayMode::Toast; }, 10000));
    const auto sent = service.requests_of("openTicket");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().body["senderName"], "  ");
    EXPECT_EQ(sent.back().body["senderMail"], "Camille@Example.Museum");
    EXPECT_EQ(sent.back().body["message"], " Line one ");
    EXPECT_TRUE(overlay().text().contains("Sent"));
    EXPECT_TRUE(overlay().text().contains("We will answer"));
    EXPECT_EQ(window->currentPageCode(), app::PageCode::None)
        << "the next visit builds an empty form";
    EXPECT_TRUE(title->text().isEmpty()) << "the top bar's title goes with the ticket";
    // The message goes with the ticket; who wrote it stays for a next one.
    ASSERT_TRUE(objects().contactPage);
    // The check just above matters: with no page left, form() would open a new one, whose empty
    // message would pass here without showing that the old text was cleared.
    EXPECT_TRUE(form().INPUT_message->text().isEmpty());
    EXPECT_EQ(form().INPUT_email->text(), "Camille@Example.Museum");
}

TEST_F(ContactPage, ARefusedTicketShowsTheErrorAndEmptiesTheTitle) {
    const KeyTexts texts({{"unexpected_error_occured", "Something failed (%1)"}});
    objects().rootMenu->selectByName("contact");
    const QLabel* title = objects().topBar->findChild<QLabel*>("TXT_menuTop_title");
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->text().isEmpty());
    // Reports the refusal straight to the controller, so this path needs no service. The "%1" of
    // the text is filled with the code AE100.
    controller().contactSent(false);
    EXPECT_EQ(overlay().mode(), OverlayMode::FullWindowError);
    EXPECT_EQ(overlay().text(), "Something failed (AE100)");
    EXPECT_TRUE(title->text().isEmpty());
}

}  // namespace
