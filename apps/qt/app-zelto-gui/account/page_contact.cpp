/*
 * Runs the contact form: it checks name, e-mail and message together and sends them as a ticket
 * only if all three pass. Otherwise the wrong fields go into a mark list, their captions turn red
 * at once, and a timer swaps the fields between normal and red look. beforeValid ends that
 * display, and clearSentMessage empties the message without touching the rest.
 */
#include "account/page_contact.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "account/account_input.h"
#include "account/page_contact_form.h"
#include "app/controller/application_controller.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "pages/page_speed_test.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

constexpr int kContactBlinkMs = 500;

}  // namespace

PageContact::PageContact(QWidget* parent, app::MainWindow* mainWindow,
                         app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui_PageContact>()),
      mainWindow(mainWindow),
      controller(controller) {
    Ui_PageContact& f = *ui;
    // Creates the widgets that all later lines use, so it stays first.
    f.setupUi(this);

    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(kContactBlinkMs);
    connect(blinkTimer, &QTimer::timeout, this, &PageContact::swapBlink);

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    f.ZONE_TitleDesc->setStyleSheet(shell::styleBackgroundWhite);

    using shell::AppFonts;
    const AppFonts& fonts = *AppFonts::instance();
    // Captions get the light face, while inputs, button and subtitle get the regular one. The list
    // type is written out because the widgets differ in class.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.TXT_TITLE_email, f.TXT_TITLE_name, f.TXT_TITLE_check, f.TXT_TITLE_message}) {
        AppFonts::applyFont(widget, fonts.light(), 0);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.INPUT_name, f.INPUT_email, f.INPUT_message, f.BUTTON_send, f.TXT_TITLE_sub}) {
        AppFonts::applyFont(widget, fonts.regular(), 0);
    }
    AppFonts::applyFont(f.TXT_TITLE, fonts.bold(), 0);
    AppFonts::applyFont(f.LOGO_TITLE, fonts.icons(), 0);

    for (QLineEdit* input : {f.INPUT_name, f.INPUT_email, f.INPUT_message}) {
        input->setStyleSheet(shell::styleEditNormal);
    }
    f.TXT_TITLE_sub->setStyleSheet(shell::styleTextLime);
    for (QLabel* text : {f.LOGO_TITLE, f.TXT_TITLE, f.TXT_TITLE_name, f.TXT_TITLE_check,
                         f.TXT_TITLE_email, f.TXT_TITLE_message}) {
        text->setStyleSheet(shell::styleTextDark);
    }
    f.BUTTON_send->setStyleSheet(shell::styleButtonLime);
    connect(f.BUTTON_send, &QPushButton::clicked, this, &PageContact::valid);

    // The account page's pattern: any top-level domain of two letters or more.
    f.INPUT_email->setValidator(new QRegularExpressionValidator(
        QRegularExpression(account::emailPattern(), QRegularExpression::CaseInsensitiveOption),
        this));

    // Comes after the button has its font, since the button text is fitted to the button.
    retranslate();
}

// Placed here because unique_ptr needs the complete Ui_PageContact to delete it, and that is
// included in this file.
PageContact::~PageContact() = default;

// Sets texts only. Unlike its namesake in PageAccount it leaves the colours alone; beforeValid
// resets those.
void PageContact::retranslate() {
    Ui_PageContact& f = *ui;
    const auto translate = [this](const char* key) {
        return shell::translatedKey(mainWindow, QString::fromLatin1(key));
    };
    f.TXT_TITLE->setText(translate("ContactTitle"));
    f.TXT_TITLE_sub->setText(translate("ContactSubTitle"));
    f.TXT_TITLE_name->setText(translate("Name"));
    f.TXT_TITLE_email->setText(translate("Email"));
    f.TXT_TITLE_check->setText(translate("ContactCheckValid"));
    f.TXT_TITLE_message->setText(translate("Message"));
    setElidedButtonText(f.BUTTON_send, translate("BSend").toUpper(), 1.0f);
}

void PageContact::valid(bool) {
    Ui_PageContact& f = *ui;
    for (QLineEdit* input : {f.INPUT_name, f.INPUT_email, f.INPUT_message}) {
        // Brings the beginning of a long text back into view.
        input->setCursorPosition(0);
    }
    // Emptied first, so that a second click does not add the same field again.
    markedFields.clear();

    // Each wrong field is marked; its title turns red at once.
    const auto check = [this](bool sound, QLineEdit* input, QLabel* title) {
        // Also repaints the caption of a sound field, which clears the red left by an earlier
        // attempt.
        if (!sound) {
            markedFields.append(input);
        }
        title->setStyleSheet(sound ? shell::styleTextDark : shell::styleTextRed);
    };
    // The validator lets unfinished addresses be typed, so the full match is tested here. With a
    // good address but empty name and message, two fields are marked, two captions turn red and
    // nothing is sent.
    check(f.INPUT_email->hasAcceptableInput(), f.INPUT_email, f.TXT_TITLE_email);
    check(!f.INPUT_name->text().isEmpty(), f.INPUT_name, f.TXT_TITLE_name);
    check(!f.INPUT_message->text().isEmpty(), f.INPUT_message, f.TXT_TITLE_message);

    // An empty mark list is the verdict that all checks passed. The fields keep their contents
    // after sending, and without a controller or web service nothing is sent.
    if (markedFields.isEmpty()) {
        // Sent as typed: a name of blanks is still a name.
        if (controller && controller->webServices != nullptr) {
            controller->webServices->requestOpenTicket(f.INPUT_name->text(), f.INPUT_email->text(),
                                                       f.INPUT_message->text());
        }
        return;
    }
    // The fields keep their look until the first tick.
    blinkCount = 1;
    // On a timer that already runs this begins the 500 ms anew.
    blinkTimer->start();
}

// Name and e-mail stay, ready for another message.
void PageContact::clearSentMessage() {
    ui->INPUT_message->clear();
}

// Counts first and tests afterwards: valid sets 1, so the first tick gives 2 and red, the second 3
// and normal.
void PageContact::swapBlink() {
    ++blinkCount;
    const QString& look = blinkCount % 2 == 1 ? shell::styleEditNormal : shell::styleEditError;
    for (QLineEdit* field : markedFields) {
        field->setStyleSheet(look);
    }
}

// The fields need restoring only while the timer runs, and the stop may catch them red. The
// captions are repainted in either case; their texts need no reset, as valid changes only the
// colour.
void PageContact::beforeValid() {
    if (blinkTimer->isActive()) {
        blinkTimer->stop();
        blinkCount = 1;
        for (QLineEdit* field : markedFields) {
            field->setStyleSheet(shell::styleEditNormal);
        }
    }
    Ui_PageContact& f = *ui;
    for (QLabel* title :
         {f.TXT_TITLE_name, f.TXT_TITLE_message, f.TXT_TITLE_email, f.TXT_TITLE_check}) {
        title->setStyleSheet(shell::styleTextDark);
    }
}
