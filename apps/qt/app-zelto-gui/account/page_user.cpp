/*
 * Dresses the widget tree that Ui_PageUser builds and fills it with account data. The constructor
 * works in a fixed order: build the tree, apply fonts, apply styles, connect the button, then set
 * the translated titles. The values come later through setUser, which reads the controller's hello
 * reply and passes its user to the overload that writes the labels. Titles are translated once, at
 * construction, while the yes/no answer and the card's test count are translated at each fill. A
 * click on the button only records an action on the controller and asks it to run that action.
 */
#include "account/page_user.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "account/page_user_form.h"
#include "app/controller/application_controller.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

PageUser::PageUser(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui_PageUser>()),
      mainWindow(mainWindow),
      controller(controller) {
    // The form's pointers are null until setupUi has run, so nothing below may move above it.
    Ui_PageUser& f = *ui;
    f.setupUi(this);

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);

    using shell::AppFonts;
    const AppFonts& fonts = *AppFonts::instance();
    // Size 0 gives no size of its own here: the point sizes set in the form are what the faces are
    // scaled from.
    const auto face = [](const QFont& font, std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            AppFonts::applyFont(widget, font, 0);
        }
    };
    face(fonts.bold(),
         {f.TXT_title_count_tests, f.TXT_title_device, f.TXT_count_tests, f.TXT_fuseau, f.TXT_email,
          f.TXT_title_trick, f.TXT_name, f.TXT_count_tests_global_html});
    face(fonts.light(), {f.TXT_title_tests_full, f.TXT_title_tests_speed, f.TXT_title_tests_browse,
                         f.TXT_title_tests_stream, f.TXT_count_tests_stream,
                         f.TXT_count_tests_speed, f.TXT_count_tests_full, f.TXT_count_tests_browse,
                         f.TXT_title_informed, f.TXT_title_fuseau, f.TXT_title_email, f.TXT_trick});
    face(fonts.regular(), {f.TXT_title_data, f.TXT_informed, f.BUTTON_synchronize});
    face(fonts.icons(), {f.LOGO_light, f.LOGO_me});

    f.ZONE_main->setStyleSheet(shell::styleWhiteBoxLime);
    // LINE_device takes a text style because a plain QFrame line is drawn in the foreground
    // colour; the two trick lines below work the same way.
    for (QWidget* widget : std::initializer_list<QWidget*>{f.TXT_title_device, f.LINE_device,
                                                           f.TXT_title_data, f.TXT_name}) {
        widget->setStyleSheet(shell::styleTextLime);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{f.TXT_title_count_tests,
                                                           f.TXT_title_tests_full,
                                                           f.TXT_title_tests_speed,
                                                           f.TXT_title_tests_browse,
                                                           f.TXT_title_tests_stream,
                                                           f.TXT_count_tests,
                                                           f.TXT_count_tests_stream,
                                                           f.TXT_count_tests_speed,
                                                           f.TXT_count_tests_full,
                                                           f.TXT_count_tests_browse,
                                                           f.TXT_title_informed,
                                                           f.TXT_title_fuseau,
                                                           f.TXT_title_email,
                                                           f.TXT_fuseau,
                                                           f.TXT_informed,
                                                           f.TXT_email,
                                                           f.TXT_title_trick,
                                                           f.TXT_trick,
                                                           f.LOGO_light,
                                                           f.LOGO_me,
                                                           f.TXT_count_tests_global_html}) {
        widget->setStyleSheet(shell::styleTextDark);
    }
    f.LINE_trick_bottom->setStyleSheet(shell::styleTextGrey);
    f.LINE_trick_top->setStyleSheet(shell::styleTextGrey);
    f.BUTTON_synchronize->setStyleSheet(shell::styleButtonLime);

    connect(f.BUTTON_synchronize, &QPushButton::clicked, this, &PageUser::synchro);
    retranslate();
}

// Defined here, where Ui_PageUser is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
PageUser::~PageUser() = default;

QString PageUser::translate(const QString& key) const {
    return shell::translatedKey(mainWindow, key);
}

void PageUser::retranslate() {
    Ui_PageUser& f = *ui;
    // The text is cut to the button's width, measured with the button's current font. This must
    // therefore run after the fonts have been applied, and a later change of font or width does
    // not cut the text again.
    QPushButton* button = f.BUTTON_synchronize;
    button->setText(QFontMetrics(button->font())
                        .elidedText(translate("SynchronizeYour"), Qt::ElideRight, button->width()));
    f.TXT_title_data->setText(translate("SettingsYour"));
    f.TXT_trick->setText(translate("TipContent"));
    f.TXT_title_email->setText(translate("Email"));
    f.TXT_title_trick->setText(translate("TipTitle"));
    f.TXT_title_device->setText(translate("StatsDevice"));
    f.TXT_title_count_tests->setText(translate("GlobalTests"));
    f.TXT_title_fuseau->setText(translate("TimeZone"));
    f.TXT_title_informed->setText(translate("StayInformed"));
    f.TXT_title_tests_full->setText(translate("FullTests"));
    f.TXT_title_tests_speed->setText(translate("SpeedTests"));
    f.TXT_title_tests_browse->setText(translate("BrowseTests"));
    f.TXT_title_tests_stream->setText(translate("StreamingTest"));
}

void PageUser::setUser() {
    // The controller is a QPointer, so it reads as null once the controller is destroyed; that
    // case and a missing reply both end as a null user, which leaves the labels untouched.
    const app::M_HelloResponseApp* hello =
        controller ? controller->webServices->helloReply() : nullptr;
    setUser(hello != nullptr ? hello->User() : nullptr);
}

void PageUser::setUser(const app::M_User* user) {
    if (user == nullptr) {
        return;
    }
    Ui_PageUser& f = *ui;
    const app::M_UserStats& stats = *user->Stats();
    f.TXT_name->setText(user->Name());
    f.TXT_email->setText(user->Email());
    f.TXT_fuseau->setText(user->Timezone());
    f.TXT_informed->setText(translate(user->StayInformed() ? "Yes" : "No"));
    // Only a count of exactly 1 takes the singular key; 0 and 2 both take "CardTests_%1". The
    // number replaces the %1 in the translated text, so a translation has to keep that marker.
    // This is the account's total, while the counts below are those of this device.
    f.TXT_count_tests_global_html->setText(
        translate(stats.Tests() == 1 ? "CardTest_%1" : "CardTests_%1").arg(stats.Tests()));
    f.TXT_count_tests->setText(QString::number(stats.TestsOnDevice()));
    f.TXT_count_tests_full->setText(QString::number(stats.TestsOnDeviceFull()));
    f.TXT_count_tests_speed->setText(QString::number(stats.TestsOnDeviceSpeed()));
    f.TXT_count_tests_browse->setText(QString::number(stats.TestsOnDeviceBrowse()));
    f.TXT_count_tests_stream->setText(QString::number(stats.TestsOnDeviceStream()));
}

void PageUser::synchro(bool) {
    if (!controller) {
        return;
    }
    // The action is set first because runPendingAction takes no argument and has to find it on the
    // controller.
    controller->pendingAction = app::ApplicationController::Synchronize;
    controller->runPendingAction();
}
