/*
 * Runs the login and sign-up forms from click to reply. A click empties the list of marked fields,
 * checks the input and then either starts the blinking or copies the values into the sent strings
 * and calls the web service. The reply handlers work from those copies, so a request has to fill
 * them first. Both forms share one mark list, one blink counter and one timer, so a single
 * stopBlink ends the error display of either, and its retranslate puts captions, colours and title
 * sizes back.
 */
#include "account/page_account.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimeZone>
#include <QTimer>
#include <utility>

#include "account/account_input.h"
#include "account/page_account_form.h"
#include "app/auth/string_scrambler.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "shell/display_helpers.h"
#include "shell/fitted_text.h"
#include "shell/front_of_all.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

constexpr int kBlinkIntervalMs = 500;

// Each list item starts with a green bullet of its own.
QString withGreenBullets(QString html) {
    // The list's own markers are switched off here, otherwise each item would show two bullets.
    // Only bare tags match; a tag with attributes stays as it is.
    html.replace(QStringLiteral("<ul>"), QStringLiteral(R"(<ul style="list-style: none;">)"));
    // The inserted text contains the searched tag again. That is harmless, because
    // QString::replace continues after what it inserted.
    html.replace(QStringLiteral("<li>"), QStringLiteral(R"(<li><span style="color:)") +
                                             shell::colorToHexText(shell::colorLime) +
                                             QStringLiteral(R"(;"><bold>• </bold></span>)"));
    return html;
}

// Position and width stay, so only the bottom edge moves.
void setHeight(QWidget* widget, int height) {
    widget->setGeometry(widget->x(), widget->y(), widget->width(), height);
}

}  // namespace

// Controller and window are held as QPointer, so they read as null once deleted; the methods that
// call into them test for that first.
PageAccount::PageAccount(QWidget* parent, app::ApplicationController* controller,
                         app::MainWindow* mainWindow)
    : QWidget(parent),
      ui(std::make_unique<Ui_PageAccount>()),
      controller(controller),
      mainWindow(mainWindow) {
    Ui_PageAccount& f = *ui;
    // Has to come before anything else here: the widget pointers in the form are null until it has
    // run.
    f.setupUi(this);

    // A child of the page, so it is deleted with it. It stays idle until an error is shown.
    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(kBlinkIntervalMs);
    connect(blinkTimer, &QTimer::timeout, this, &PageAccount::swapBlink);

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    using shell::AppFonts;
    const QFont regular = AppFonts::instance()->regular();
    // The list type is spelled out because the widgets are of different classes. The captions of
    // name, e-mail, password and confirmation are absent: retranslate gives them their font, as it
    // must also undo the shrinking done for error messages.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.LIST_timeZones, f.INPUT_login, f.INPUT_passwrd, f.BUTTON_connect, f.TXT_TITLE_login,
             f.TXT_TITLE_passwrd, f.TXT_why_html, f.TXT_TITLE_why, f.INPUT_pwd, f.INPUT_name,
             f.INPUT_email, f.INPUT_confirm, f.TXT_TITLE_create, f.TXT_SUBTITLE_create,
             f.TXT_TITLE_timeZone, f.TXT_stay, f.BUTTON_create}) {
        AppFonts::applyFont(widget, regular, 0);
    }

    const auto options = QRegularExpression::CaseInsensitiveOption;
    // The page owns both validators, since a line edit does not take ownership of its validator.
    // While the user types they block only input that can no longer become valid; unfinished text
    // still gets through, which is why clicked_create asks again.
    nameValidator = new QRegularExpressionValidator(
        QRegularExpression(account::userNamePattern(), options), this);
    emailValidator =
        new QRegularExpressionValidator(QRegularExpression(account::emailPattern(), options), this);
    f.INPUT_name->setValidator(nameValidator);
    f.INPUT_email->setValidator(emailValidator);

    for (QLabel* title : {f.TXT_TITLE_login, f.TXT_TITLE_passwrd, f.TXT_TITLE_name,
                          f.TXT_TITLE_email, f.TXT_TITLE_pwd, f.TXT_TITLE_confirm}) {
        title->setStyleSheet(shell::styleTextDark);
    }
    for (QLineEdit* edit : {f.INPUT_login, f.INPUT_passwrd, f.INPUT_name, f.INPUT_email,
                            f.INPUT_pwd, f.INPUT_confirm}) {
        edit->setStyleSheet(shell::styleEditNormal);
    }
    for (QLabel* text : {f.TXT_why_html, f.TXT_SUBTITLE_create, f.TXT_TITLE_timeZone, f.TXT_stay}) {
        text->setStyleSheet(shell::styleLightBlock);
    }
    f.TXT_TITLE_why->setStyleSheet(shell::styleTextLime);
    f.TXT_TITLE_create->setStyleSheet(shell::styleTextLime);
    f.BUTTON_connect->setStyleSheet(shell::styleButtonLime);
    f.BUTTON_create->setStyleSheet(shell::styleButtonLime);
    f.LIST_timeZones->setStyleSheet(shell::styleComboDark);

    // Only the password of the creation form drives the strength bar; the login password has no
    // such check. textChanged also fires when code sets the text.
    connect(f.INPUT_pwd, &QLineEdit::textChanged, this, &PageAccount::verify_input);
    connect(f.BUTTON_connect, &QPushButton::clicked, this, &PageAccount::clicked_connect);
    connect(f.BUTTON_create, &QPushButton::clicked, this, &PageAccount::clicked_create);

    fillTimeZones();
    // Comes after the fonts and styles, since it fits the button texts and sets the fonts of four
    // captions.
    retranslate();
}

// Defined here, where Ui_PageAccount is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
PageAccount::~PageAccount() = default;

QString PageAccount::translate(const QString& key) const {
    return shell::translatedKey(mainWindow, key);
}

// The row is computed on the same list that is added, so it is right only while the combo box
// starts out empty. A second call would append every zone again.
void PageAccount::fillTimeZones() {
    const QStringList zones = account::timeZoneChoices(QTimeZone::availableTimeZoneIds());
    QComboBox* list = ui->LIST_timeZones;
    list->addItems(zones);
    list->setCurrentIndex(
        account::timeZoneRow(zones, QString::fromLatin1(QTimeZone::systemTimeZoneId())));
}

// Serves both as first filling and as reset after an error: the constructor and stopBlink call it.
// The borders of the input fields are not touched here; stopBlink restores those itself.
void PageAccount::retranslate() {
    Ui_PageAccount& f = *ui;
    setElidedButtonText(f.BUTTON_connect, translate("BConnectMe").toUpper(), 1.0f);
    f.TXT_TITLE_login->setText(translate("Login"));
    f.TXT_TITLE_passwrd->setText(translate("PassWord"));
    f.TXT_why_html->setText(withGreenBullets(translate("WhyRegisteringHtml")));
    f.TXT_TITLE_why->setText(translate("WhyTitle"));
    f.TXT_TITLE_create->setText(translate("DontHaveAny").toUpper());
    f.TXT_SUBTITLE_create->setText(translate("CreateMineTitle") + QStringLiteral(":"));
    f.TXT_TITLE_pwd->setText(translate("PassWord"));
    f.TXT_TITLE_name->setText(translate("Name"));
    f.TXT_TITLE_email->setText(translate("Email"));
    f.TXT_TITLE_confirm->setText(translate("Confirm"));
    f.TXT_TITLE_timeZone->setText(translate("TimeZone"));
    f.TXT_stay->setText(translate("StayInformed"));

    // Every error display undone: titles back to their look, height and face.
    for (QLabel* title : {f.TXT_TITLE_login, f.TXT_TITLE_passwrd, f.TXT_TITLE_email,
                          f.TXT_TITLE_pwd, f.TXT_TITLE_name, f.TXT_TITLE_confirm}) {
        title->setStyleSheet(shell::styleTextDark);
    }
    const QFont regular = shell::AppFonts::instance()->regular();
    // Undoes markCreationError and showMessage: 41 is the height and 15 the font size the form
    // gives these four captions. The login captions are left out because a login error changes
    // only their colour.
    for (QLabel* title :
         {f.TXT_TITLE_email, f.TXT_TITLE_pwd, f.TXT_TITLE_name, f.TXT_TITLE_confirm}) {
        setHeight(title, 41);
        shell::AppFonts::applyFont(title, regular, 15);
    }

    setElidedButtonText(f.BUTTON_create, translate("CreateMineTitle").toUpper(), 1.0f);
}

// Called on each change of the password for the bar alone, and by clicked_create for the result
// too. An empty password empties the bar and is refused before any strength is computed.
bool PageAccount::checkPasswordStrength(const QString& password) {
    ProgressBar* bar = ui->GRAPH_pwd_force;
    if (password.isEmpty()) {
        bar->setPourcent(0, false);
        return false;
    }
    // The number of character classes sets both colour and length of the bar. Whether the password
    // may be used is decided separately by passwordAccepted, so the bar's length must not be taken
    // for the verdict.
    const double strength = account::passwordStrength(account::passwordClassCount(password));
    bar->fitToWidget(account::passwordStrengthColor(strength));
    bar->setPourcent(strength, false);
    return account::passwordAccepted(password);
}

// Login ----------------------------------------------------------------------

void PageAccount::clicked_connect(bool) {
    markedFields.clear();
    const QString login = ui->INPUT_login->text();
    const QString password = ui->INPUT_passwrd->text();
    // Being filled in is the only local condition for a login; blanks count as text, and neither
    // field has a validator.
    if (login.isEmpty() || password.isEmpty()) {
        showLoginError();
        return;
    }
    // Stored before the request goes out, so that applyLogin finds them whenever the reply comes.
    sentLogin = login;
    sentLoginPassword = password;
    if (controller) {
        controller->webServices->requestHello(login, password);
    }
}

// A refusal looks the same as an empty field. clicked_connect has already emptied the mark list,
// so the two login fields are not added twice.
void PageAccount::applyLogin(bool ok) {
    if (!ok) {
        showLoginError();
        return;
    }
    if (!controller) {
        return;
    }
    // The engine receives the password as typed, in UTF-8, while the settings receive the
    // scrambled form. applyRegistration writes the same two keys, so both ways of signing in leave
    // the same kind of entry.
    controller->engineAccess().setUser(sentLogin.toStdString(), sentLoginPassword.toStdString());
    controller->settingsStore->setValue("Credential", app::scrambleSecret(sentLoginPassword));
    controller->settingsStore->setValue("Identity", sentLogin);
}

// Both fields are marked, as neither the empty check nor the reply says which one is wrong.
// Starting a running timer begins its interval anew, so a repeated error again waits 500 ms before
// turning red.
void PageAccount::showLoginError() {
    Ui_PageAccount& f = *ui;
    f.TXT_TITLE_login->setStyleSheet(shell::styleTextRed);
    f.TXT_TITLE_passwrd->setStyleSheet(shell::styleTextRed);
    markedFields.append(f.INPUT_login);
    markedFields.append(f.INPUT_passwrd);
    blinkCount = 1;
    blinkTimer->start();
}

// Account creation -----------------------------------------------------------

void PageAccount::markCreationError(QWidget* field, QLabel* title, const QString& key) {
    markedFields.append(field);
    title->setAlignment(Qt::AlignBottom);
    setHeight(title, 38);
    showMessage(title, key);
}

// Changes the caption only. The caller adds the field to the mark list and starts the timer.
void PageAccount::showMessage(QLabel* title, const QString& key) {
    // Plain lines at their own spacing, shrunk until all of them, descenders
    // included, stand above the field (lines squeezed to 80 % lost the
    // bottom of the last one to the label's edge).
    shell::setFittedText(title, translate(key));
    title->setStyleSheet(shell::styleTextRed);
}

void PageAccount::clicked_create(bool) {
    Ui_PageAccount& f = *ui;
    for (QLineEdit* edit : {f.INPUT_login, f.INPUT_passwrd, f.INPUT_name, f.INPUT_email,
                            f.INPUT_pwd, f.INPUT_confirm}) {
        // Scrolls a long text back to its beginning.
        edit->setCursorPosition(0);
    }
    markedFields.clear();

    // All four checks run without an early return, so one click shows each wrong field.
    int failures = 0;
    if (!f.INPUT_name->hasAcceptableInput()) {
        markCreationError(f.INPUT_name, f.TXT_TITLE_name, "WebServiceRegisterErrorUsername");
        ++failures;
    }
    if (!f.INPUT_email->hasAcceptableInput()) {
        markCreationError(f.INPUT_email, f.TXT_TITLE_email, "WebServiceRegisterErrorEmail");
        ++failures;
    }
    // This call also redraws the bar.
    if (!checkPasswordStrength(f.INPUT_pwd->text())) {
        markCreationError(f.INPUT_pwd, f.TXT_TITLE_pwd, "WebServiceRegisterErrorPassword");
        ++failures;
    }
    // Two empty passwords are equal, so in that case only the password field is marked and not its
    // confirmation.
    if (f.INPUT_confirm->text() != f.INPUT_pwd->text()) {
        markCreationError(f.INPUT_confirm, f.TXT_TITLE_confirm,
                          "WebServiceRegisterErrorPasswordVerify");
        ++failures;
    }
    if (failures > 0) {
        blinkCount = 1;
        blinkTimer->start();
        return;
    }

    // Only name and password are kept, being all that applyRegistration stores and hands to the
    // engine.
    sentUserName = f.INPUT_name->text();
    sentUserPassword = f.INPUT_pwd->text();
    if (controller) {
        controller->webServices->requestRegister(
            sentUserName, sentUserPassword, f.INPUT_confirm->text(), f.INPUT_email->text(),
            f.LIST_timeZones->currentText(), f.BOX_stay->isChecked());
    }
}

void PageAccount::clicked_timezone(bool) {
    ui->LIST_timeZones->show();
}

// Shows a refusal by the service, either in the overlay or at one field. The timer starts in both
// cases: with no field marked its ticks change nothing, but stopBlink acts only while it runs.
void PageAccount::showRegisterErrors(const QString& message) {
    Ui_PageAccount& f = *ui;
    markedFields.clear();
    const account::RegisterError error = account::registerError(message);
    using Field = account::RegisterError::Field;
    if (error.overlay) {
        if (FrontOfAll* overlay = app::windowObjects().overlay) {
            overlay->showPanel(OverlayMode::MessageBox, translate(error.messageKey), false, false);
        }
    } else if (error.field != Field::none) {
        // Pairs the input to mark with the caption that carries the message. Field::none was
        // excluded above, so the default case stands for the confirmation.
        const auto [field, title] = [&]() -> std::pair<QWidget*, QLabel*> {
            switch (error.field) {
                case Field::name:
                    return {f.INPUT_name, f.TXT_TITLE_name};
                case Field::email:
                    return {f.INPUT_email, f.TXT_TITLE_email};
                case Field::password:
                    return {f.INPUT_pwd, f.TXT_TITLE_pwd};
                default:
                    return {f.INPUT_confirm, f.TXT_TITLE_confirm};
            }
        }();
        markedFields.append(field);
        showMessage(title, error.messageKey);
    }
    blinkCount = 1;
    blinkTimer->start();
}

// Needs the window as well as the controller, so without either nothing is stored. The values come
// from the copies made in clicked_create.
void PageAccount::applyRegistration() {
    if (!controller || !mainWindow) {
        return;
    }
    controller->engineAccess().setUser(sentUserName.toStdString(), sentUserPassword.toStdString());
    controller->settingsStore->setValue("Credential", app::scrambleSecret(sentUserPassword));
    controller->settingsStore->setValue("Identity", sentUserName);

    mainWindow->setCurrentPageCode(app::PageCode::None);
    mainWindow->setPreviousPageCode(app::PageCode::None);
    // With both codes at 0 the overlay's way back ends the program when no
    // test has run yet; a new user goes to the start test page instead.
    const bool overlayResumes = controller->requestedTestType != app::ApplicationController::None;
    if (FrontOfAll* overlay = app::windowObjects().overlay) {
        overlay->showPanel(OverlayMode::Toast, translate("GDPR1_init"), overlayResumes, false);
    }
    controller->updateUser(sentUserName, 0, 0);
    // The service's own view of the new account (its e-mail, time zone,
    // choice of news, and the tests this computer already ran).
    controller->webServices->requestHello(QString(), QString());
    // Either the overlay leads on or this call does. With no test type requested, overlayResumes
    // is false and the start test page is opened here; otherwise the overlay was told to resume.
    if (!overlayResumes) {
        // Showing a page deletes this one: not from inside its own call.
        QTimer::singleShot(0, mainWindow.data(), [window = mainWindow] {
            // The lambda holds the window and not the page, which may be gone by then. As context
            // object, the window also cancels the call if it is deleted first.
            if (window) {
                window->showPage(app::PageCode::LastTestType);
            }
        });
    }
}

// Blinking -------------------------------------------------------------------

bool PageAccount::blinking() const {
    return blinkTimer->isActive();
}

// The counter is raised before it is tested: from 1 the first tick makes 2, which is even and
// gives red, and the next makes 3 and gives the normal look.
void PageAccount::swapBlink() {
    ++blinkCount;
    const QString& look = blinkCount % 2 == 1 ? shell::styleEditNormal : shell::styleEditError;
    for (QWidget* field : markedFields) {
        field->setStyleSheet(look);
    }
}

// Does nothing while no error is shown, which spares a full retranslate on each typed character.
// The mark list is kept; the next check or refusal empties it.
void PageAccount::stopBlink() {
    if (!blinkTimer->isActive()) {
        return;
    }
    blinkCount = 0;
    blinkTimer->stop();
    blinkCount = 1;
    // The stop may fall in the red half of the cycle, so the normal look is set explicitly.
    for (QWidget* field : markedFields) {
        field->setStyleSheet(shell::styleEditNormal);
    }
    retranslate();
}

// The verdict is dropped here, as a half-typed password is no error yet. Any edit counts as a
// reaction to the error and ends the blinking.
void PageAccount::verify_input(QString text) {
    checkPasswordStrength(text);
    stopBlink();
}
