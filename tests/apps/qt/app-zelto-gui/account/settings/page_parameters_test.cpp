// The settings page in the main window: every click writes its key at once
// and reaches the running program, the stored protocol is normalised, the
// radio groups' spacing, and the language list with its automatic entry.
#include "account/page_parameters.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "account/page_parameters_form.h"
#include "app/stores/application_setting.h"
#include "app/stores/settings_database.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/qt_test_environment.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::KeyTexts;
using zelto_gui_test::WindowFixture;

// Each choice on the page is checked in up to two places: the settings store, read by key, and the
// ApplicationSetting the program runs with. page() opens the page on first use and then hands out
// the same one, and form() goes through it. Whatever the page should find when it opens, such as
// language files or a stored language, is therefore set up before the first call of either. The
// test of stored choices builds pages of its own instead, one for each case.
class SettingsPage : public WindowFixture {
protected:
    PageParameters& page() {
        if (!objects().settingsPage) {
            window->openMenuPage("parameters");
        }
        return *objects().settingsPage;
    }
    const Ui_PageParameters& form() { return page().form(); }
    app::SettingsDatabase& store() const { return *controller().settingsStore; }
    QString stored(const char* key) const { return store().value(key); }

    // Translation files for `codes` (empty: only their names count here).
    void offerLanguages(const QStringList& codes) {
        const QString folder = QString::fromStdString((zelto_gui_test::tempDir() / "tr").string());
        QDir().mkpath(folder);
        for (const QString& code : codes) {
            QFile file(folder + "/zeltoGui_" + code + ".qm");
            // Opening for writing creates the file, and the QFile closes it at the end of the
            // round. A failed assertion leaves this helper but not the test that called it.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        languages = std::make_unique<app::ApplicationSetting>(nullptr, folder);
        // The files are read before the controller gets the object, so a page opened afterwards
        // finds the full set of languages.
        languages->loadTranslationFiles();
        controller().appSettings = languages.get();
    }

    // Owns the object that the controller refers to by plain pointer after offerLanguages(). Stays
    // null in tests that do not call it; they use the setting the fixture provides.
    std::unique_ptr<app::ApplicationSetting> languages;
};

TEST_F(SettingsPage, EachClickWritesItsKeyAndReachesTheProgram) {
    struct Click {
        const char* control;
        const char* key;
        const char* value;
    };
    // The order matters for the end of the test: HTTPS is the last protocol clicked, and the
    // checks after the loop expect it selected.
    const Click clicks[] = {
        {"BUTTON_http", "Protocol", "HTTP"}, {"BUTTON_https", "Protocol", "HTTPS"},
        {"RADIO_speed", "Start", "Speed"},   {"RADIO_browse", "Start", "Browse"},
        {"RADIO_stream", "Start", "Stream"}, {"RADIO_full", "Start", "Full"},
        {"RADIO_kbps", "Unity", "kbps"},     {"RADIO_kiops", "Unity", "kiops"},
        {"RADIO_Miops", "Unity", "Miops"},   {"RADIO_Mbps", "Unity", "Mbps"},
    };
    const app::ApplicationSetting& running = *controller().appSettings;
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.control);
        auto* control = page().findChild<QAbstractButton*>(click.control);
        ASSERT_NE(control, nullptr);
        // Twice: clicking the selected choice writes it again.
        for (int time = 0; time < 2; ++time) {
            // Overwriting the key first makes a click that writes nothing visible. In the second
            // round the control is already selected, so its state does not change and the write
            // has to follow from the click itself.
            store().setValue(click.key, "before");
            QTest::mouseClick(control, Qt::LeftButton);
            EXPECT_EQ(stored(click.key), click.value);
        }
        if (QString(click.key) == "Start") {
            EXPECT_EQ(running.startType(), click.value);
        }
        if (QString(click.key) == "Unity") {
            // The index follows this list and not the order of the clicks: Mbps is 2 and Miops is
            // 3.
            EXPECT_EQ(running.unitIndex(),
                      QStringList({"kbps", "kiops", "Mbps", "Miops"}).indexOf(click.value));
        }
    }
    EXPECT_FALSE(page().httpIsSelected());
    EXPECT_EQ(form().BUTTON_https->styleSheet(), shell::styleButtonLime);
    EXPECT_EQ(form().BUTTON_http->styleSheet(), shell::styleButtonInactive);
}

TEST_F(SettingsPage, TheStoredChoicesAreShownAndTheProtocolNormalised) {
    struct Case {
        const char* protocol;
        const char* storedBack;
        // What the key holds once the page has been built, which may differ from what was stored.
        const char* start;
        const char* unit;
        const char* startRadio;  // null: none selected
        const char* unitRadio;
    };
    // Protocol, start and unit are all matched by exact case. "http" is not "HTTP" and turns into
    // HTTPS, as an empty value does, while "speed" and "MBPS" simply select no radio button.
    const Case cases[] = {
        {"HTTP", "HTTP", "Browse", "kiops", "RADIO_browse", "RADIO_kiops"},
        {"http", "HTTPS", "Speed", "Miops", "RADIO_speed", "RADIO_Miops"},
        {"", "HTTPS", "speed", "MBPS", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        store().setValue("Protocol", c.protocol);
        store().setValue("Start", c.start);
        store().setValue("Unity", c.unit);
        // Built directly, because page() would return the same page again and the stored values
        // are taken up on construction. It is destroyed at the end of each round.
        PageParameters shown(nullptr, window.get(), &controller());
        EXPECT_EQ(stored("Protocol"), c.storedBack);
        const bool http = QString(c.storedBack) == "HTTP";
        EXPECT_EQ(shown.httpIsSelected(), http);
        EXPECT_EQ(shown.form().BUTTON_http->styleSheet(),
                  http ? shell::styleButtonLime : shell::styleButtonInactive);
        EXPECT_EQ(stored("Start"), c.start) << "nothing else is written";
        EXPECT_EQ(stored("Unity"), c.unit);
        // The two groups are read separately, as each has its own selection.
        for (QGroupBox* box : {shown.form().BOX_start, shown.form().BOX_unity}) {
            QStringList checked;
            for (const QRadioButton* radio : box->findChildren<QRadioButton*>()) {
                if (radio->isChecked()) {
                    checked.append(radio->objectName());
                }
            }
            // A null name expects an empty list, so falling back to some default button would fail
            // here.
            const char* expected = box == shown.form().BOX_start ? c.startRadio : c.unitRadio;
            EXPECT_EQ(checked, expected != nullptr ? QStringList{expected} : QStringList{});
        }
    }
}

TEST_F(SettingsPage, TheRadioRowsGetTheSpacingOfTheBoxWidth) {
    // The width is pinned first because the spacing expected below belongs to it; a change of
    // width should fail here and explain the other failure.
    EXPECT_EQ(form().BOX_start->width(), 431);
    for (const QGroupBox* box : {form().BOX_start, form().BOX_unity}) {
        EXPECT_TRUE(box->styleSheet().contains("spacing:-313px"))
            << box->styleSheet().toStdString();
        // A leftover placeholder would mean that the spacing was never filled into the style
        // sheet.
        EXPECT_FALSE(box->styleSheet().contains("_%1_"));
    }
    EXPECT_EQ(form().LINE_vStart->styleSheet(), shell::styleTextLime);
    EXPECT_EQ(form().LIST_languages->styleSheet(), shell::styleComboLime);
}

TEST_F(SettingsPage, WithoutTranslationFilesOnlyAutomaticIsListed) {
    offerLanguages({});
    EXPECT_EQ(form().LIST_languages->count(), 1);
    EXPECT_EQ(form().LIST_languages->itemText(0), "Automatic");
}

TEST_F(SettingsPage, ChoosingALanguageStoresItsCodeAndAutomaticStoresNothing) {
    offerLanguages({"fr", "de", "tr"});
    // Done before form() first opens the page, so that the list comes up with German already
    // selected.
    controller().appSettings->loadLanguage("de", "en_US");
    store().setValue("Lang", "de");
    QComboBox* list = form().LIST_languages;
    EXPECT_EQ(stored("Lang"), "de") << "filling and selecting write nothing";
    // The files were offered as fr, de, tr but are listed by language name after the automatic
    // entry. A row number therefore says nothing about the order of the files.
    const QStringList expected = {"Automatic", "Deutsch", "Français", "Türk"};
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
        shown.append(list->itemText(row));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(list->currentText(), "Deutsch");

    // Row 3 is "Türk". Changing the index in code is enough to store the code and switch the
    // running language, with no click needed.
    list->setCurrentIndex(3);
    EXPECT_EQ(stored("Lang"), "tr");
    EXPECT_EQ(controller().appSettings->language(), "tr");
    list->setCurrentIndex(0);
    EXPECT_EQ(stored("Lang"), "");
    // No file was offered for "en", yet the automatic entry ends there, while the stored value
    // stays empty.
    EXPECT_EQ(controller().appSettings->language(), "en");
}

TEST_F(SettingsPage, ALanguageChangeRetranslatesThePage) {
    // This first call opens the page while no texts are set, so the key itself is shown.
    EXPECT_EQ(form().TXT_title_lang->text(), "LangChoiceAvailable");
    const KeyTexts texts({{"LangChoiceAvailable", "Langue"}, {"StartChoice", "Test par défaut"}});
    // The page is already open, so the new texts have to be pushed to it; it is not built again.
    window->updateLanguage();
    EXPECT_EQ(form().TXT_title_lang->text(), "Langue");
    EXPECT_EQ(form().BOX_start->title(), "Test par défaut");
    EXPECT_EQ(form().BUTTON_http->text(), "HTTP");
}

}  // namespace
