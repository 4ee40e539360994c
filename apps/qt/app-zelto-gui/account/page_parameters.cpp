/*
 * Shows the stored settings and writes each choice back at once. The constructor puts the stored
 * values into the controls; after that the click slots pass a fixed code to selectProtocol,
 * chooseStart or chooseUnit, while setLang first turns the chosen row's text into a code. Reads
 * and writes of the store go through storedValue and store, which check for the controller, so the
 * page can be built without one. translate sets the texts that depend on the language and runs
 * again when the main window emits updateLanguage.
 */
#include "account/page_parameters.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "account/page_parameters_form.h"
#include "account/settings_choices.h"
#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/stores/settings_database.h"
#include "app/window/main_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

PageParameters::PageParameters(QWidget* parent, app::MainWindow* mainWindow,
                               app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui_PageParameters>()),
      controller(controller),
      mainWindow(mainWindow) {
    Ui_PageParameters& f = *ui;
    f.setupUi(this);

    const QFont regular = shell::AppFonts::instance()->regular();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.BOX_unity, f.BOX_start, f.TXT_title_lang, f.TXT_title_protocol, f.BUTTON_http,
             f.BUTTON_https, f.RADIO_stream, f.RADIO_browse, f.RADIO_speed, f.RADIO_full,
             f.RADIO_Miops, f.RADIO_kiops, f.RADIO_Mbps, f.RADIO_kbps, f.LIST_languages}) {
        shell::AppFonts::applyFont(widget, regular, 0);
    }
    f.LIST_languages->setStyleSheet(shell::styleComboLime);

    f.BUTTON_http->setText(QStringLiteral("HTTP"));
    f.BUTTON_https->setText(QStringLiteral("HTTPS"));
    connect(f.BUTTON_http, &QPushButton::clicked, this, &PageParameters::releaseHttp);
    connect(f.BUTTON_https, &QPushButton::clicked, this, &PageParameters::releaseHttps);

    // Anything but exactly "HTTP" is shown, and stored back, as "HTTPS".
    selectProtocol(storedValue("Protocol") == QLatin1String("HTTP"));

    // The marker is replaced whole, underscores included, so that a bare number is left in the
    // sheet. The spacing is worked out from BOX_start but used for both boxes, which relies on
    // their having the same width, 431 in the form.
    const QString radios =
        QString(shell::styleRadioSettings)
            .replace(QStringLiteral("_%1_"),
                     QString::number(account::radioSpacing(f.BOX_start->width())));
    f.BOX_start->setStyleSheet(radios);
    f.BOX_unity->setStyleSheet(radios);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             f.LINE_vStart, f.LINE_vUnity, f.TXT_title_lang, f.TXT_title_protocol}) {
        widget->setStyleSheet(shell::styleTextLime);
    }

    // Needs the settings to be in place already, since the rows and the selected row are both
    // taken from them.
    fillLanguages();

    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    translate();

    unit = storedValue("Unity");
    // The slots hang on clicked, which setChecked does not emit, so checking the stored radio
    // below writes nothing back to the store.
    connect(f.RADIO_Mbps, &QRadioButton::clicked, this, &PageParameters::setMbps);
    connect(f.RADIO_kbps, &QRadioButton::clicked, this, &PageParameters::setkbps);
    connect(f.RADIO_kiops, &QRadioButton::clicked, this, &PageParameters::setkiops);
    connect(f.RADIO_Miops, &QRadioButton::clicked, this, &PageParameters::setMiops);
    const QHash<QString, QRadioButton*> unitRadios = {{"Mbps", f.RADIO_Mbps},
                                                      {"kbps", f.RADIO_kbps},
                                                      {"kiops", f.RADIO_kiops},
                                                      {"Miops", f.RADIO_Miops}};
    // An unknown or empty code finds a null pointer in the hash; no radio is then checked and unit
    // keeps the stored text. With "kbps" stored, RADIO_kbps is checked.
    if (QRadioButton* radio = unitRadios.value(unit)) {
        radio->setChecked(true);
    }

    startType = storedValue("Start");
    connect(f.RADIO_full, &QRadioButton::clicked, this, &PageParameters::setFull);
    connect(f.RADIO_browse, &QRadioButton::clicked, this, &PageParameters::setBrowse);
    connect(f.RADIO_stream, &QRadioButton::clicked, this, &PageParameters::setStream);
    connect(f.RADIO_speed, &QRadioButton::clicked, this, &PageParameters::setSpeed);
    const QHash<QString, QRadioButton*> startRadios = {{"Full", f.RADIO_full},
                                                       {"Browse", f.RADIO_browse},
                                                       {"Stream", f.RADIO_stream},
                                                       {"Speed", f.RADIO_speed}};
    // Works as for the unit: "Speed" checks RADIO_speed, and a code that is not a key leaves the
    // four radios unchecked.
    if (QRadioButton* radio = startRadios.value(startType)) {
        radio->setChecked(true);
    }

    if (mainWindow) {
        connect(mainWindow, &app::MainWindow::updateLanguage, this, &PageParameters::translate);
    }
}

PageParameters::~PageParameters() = default;

QString PageParameters::translateKey(const QString& key) const {
    return shell::translatedKey(mainWindow, key);
}

// Without a controller each key reads as empty, which the constructor turns into HTTPS and no
// checked radio.
QString PageParameters::storedValue(const QString& key) const {
    return controller ? controller->settingsStore->value(key) : QString();
}

void PageParameters::store(const QString& key, const QString& value) {
    // Without a controller the choice is not kept, though the control that was clicked still shows
    // it.
    if (controller) {
        controller->settingsStore->setValue(key, value);
    }
}

// Row 0 is the automatic choice and the named languages follow it. Both ways out connect the
// signal last, so setLang hears of changes made after the list is filled.
void PageParameters::fillLanguages() {
    QComboBox* list = ui->LIST_languages;
    list->addItem(translateKey("Automatic"));
    const app::ApplicationSetting* settings = controller ? controller->appSettings : nullptr;
    if (settings == nullptr) {
        list->setCurrentIndex(0);
        connect(list, &QComboBox::currentTextChanged, this, &PageParameters::setLang);
        return;
    }
    // Just the name goes into the row. setLang finds the code again from that text, so the row
    // must keep the text that languageEntries gave.
    for (const auto& [name, code] :
         account::languageEntries(settings->languages(), settings->languageNames())) {
        list->addItem(name);
    }
    int current = 0;
    // An empty "Lang" means the automatic choice, so row 0 stays selected whatever language is in
    // force. Otherwise the name of the language in force is looked up: found at row 3, it selects
    // row 3; not found, findText gives -1 and row 0 is used.
    if (!storedValue("Lang").isEmpty()) {
        const QString inForce = settings->languageNames().value(settings->language());
        const int row = list->findText(inForce, Qt::MatchExactly | Qt::MatchCaseSensitive);
        current = row < 0 ? 0 : row;
    }
    list->setCurrentIndex(current);
    // Connected only now: filling and selecting write nothing.
    connect(list, &QComboBox::currentTextChanged, this, &PageParameters::setLang);
}

// Runs at the end of the constructor's set-up of the texts and at each change of language, so a
// text that depends on the language belongs here; set in the constructor alone, it would stay in
// the old language.
void PageParameters::translate() {
    Ui_PageParameters& f = *ui;
    f.TXT_title_lang->setText(translateKey("LangChoiceAvailable"));
    f.BOX_unity->setTitle(translateKey("UnityChoice"));
    f.BOX_start->setTitle(translateKey("StartChoice"));
    f.RADIO_Mbps->setText(translateKey("MbpsDesc"));
    f.RADIO_kbps->setText(translateKey("kbpsDesc"));
    f.RADIO_kiops->setText(translateKey("kiopsDesc"));
    f.RADIO_Miops->setText(translateKey("MiopsDesc"));
    f.RADIO_full->setText(translateKey("FullTest"));
    f.RADIO_speed->setText(translateKey("SpeedTest"));
    f.RADIO_browse->setText(translateKey("BrowseTest"));
    f.RADIO_stream->setText(translateKey("StreamingTest"));
    f.TXT_title_protocol->setText(translateKey("Protocol"));
    f.BUTTON_http->setText(QStringLiteral("HTTP"));
    f.BUTTON_https->setText(QStringLiteral("HTTPS"));
}

// Protocol -------------------------------------------------------------------

void PageParameters::selectProtocol(bool http) {
    // The two buttons are not checkable radios, so their styles show the choice: one gets the lime
    // look and the other the inactive one. Unlike the start type and the unit, the protocol goes
    // to the store without passing through appSettings.
    httpSelected = http;
    ui->BUTTON_http->setStyleSheet(http ? shell::styleButtonLime : shell::styleButtonInactive);
    ui->BUTTON_https->setStyleSheet(http ? shell::styleButtonInactive : shell::styleButtonLime);
    store("Protocol", http ? QStringLiteral("HTTP") : QStringLiteral("HTTPS"));
}

void PageParameters::releaseHttp(bool) {
    selectProtocol(true);
}

void PageParameters::releaseHttps(bool) {
    selectProtocol(false);
}

// Default test and unit ------------------------------------------------------

void PageParameters::chooseStart(const QString& code) {
    // The order is member, running settings, store; the store is written even when there are no
    // running settings. The codes passed in must equal the keys of startRadios in the constructor,
    // or the choice would not be checked at the next visit.
    startType = code;
    if (controller && controller->appSettings != nullptr) {
        controller->appSettings->setStartType(code);
    }
    store("Start", code);
}

void PageParameters::setFull(bool) {
    chooseStart(QStringLiteral("Full"));
}

void PageParameters::setSpeed(bool) {
    chooseStart(QStringLiteral("Speed"));
}

void PageParameters::setBrowse(bool) {
    chooseStart(QStringLiteral("Browse"));
}

void PageParameters::setStream(bool) {
    chooseStart(QStringLiteral("Stream"));
}

// Takes the same three steps as chooseStart. The codes are case-sensitive keys of unitRadios:
// "Mbps" and "Miops" begin with a capital, "kbps" and "kiops" do not.
void PageParameters::chooseUnit(const QString& code) {
    unit = code;
    if (controller && controller->appSettings != nullptr) {
        controller->appSettings->setUnit(code);
    }
    store("Unity", code);
}

void PageParameters::setMbps(bool) {
    chooseUnit(QStringLiteral("Mbps"));
}

void PageParameters::setkbps(bool) {
    chooseUnit(QStringLiteral("kbps"));
}

void PageParameters::setkiops(bool) {
    chooseUnit(QStringLiteral("kiops"));
}

void PageParameters::setMiops(bool) {
    chooseUnit(QStringLiteral("Miops"));
}

// Language -------------------------------------------------------------------

void PageParameters::setLang(QString lang) {
    // Without the settings the row's text cannot be turned into a code, so this returns before
    // anything is stored.
    if (!controller || controller->appSettings == nullptr) {
        return;
    }
    app::ApplicationSetting& settings = *controller->appSettings;
    const QString code =
        account::languageCodeFor(lang, settings.languages(), settings.languageNames());
    store("Lang", code);
    // The main window gets the language that loadLanguage returns, not the stored code, because
    // the code is empty for the automatic choice and names no language.
    const QString language = settings.loadLanguage(code);
    if (mainWindow) {
        mainWindow->loadTranslation(language);
    }
}
