// The settings store: its table and ten defaults, values read and written by
// key, the credential kept scrambled on disk, and the owner-only file.
#include "app/stores/settings_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <utility>
#include <vector>

#include "app/auth/string_scrambler.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/application_setting.h"

namespace {

// Reads the file with a connection of its own, as another program would.
std::vector<std::pair<QString, QString>> rawRows(const QString& path) {
    std::vector<std::pair<QString, QString>> rows;
    {
        // The connection and the query live in an inner block because Qt wants both gone before
        // removeDatabase() is called on their name; otherwise it warns that the connection is
        // still in use and the queries stop working.
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        raw.open();
        // Ordering by rowid gives the rows as they were inserted, so comparing the list with the
        // expected defaults checks their order too.
        QSqlQuery query(QStringLiteral("SELECT Key, Value FROM user ORDER BY rowid"), raw);
        while (query.next()) {
            rows.emplace_back(query.value(0).toString(), query.value(1).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return rows;
}

// The data folder is created before the path is handed out, so a test can open a store there
// straight away.
QString settingsPath() {
    app::AppPaths::instance().ensureDataDir();
    return app::AppPaths::instance().settingsPath();
}

// The mask keeps the permission bits and drops the file type. If stat() fails the zeroed struct
// gives 0, which matches neither of the modes expected below.
unsigned modeOf(const QString& path) {
    struct stat facts {};
    ::stat(QFile::encodeName(path).constData(), &facts);
    return facts.st_mode & 0777;
}

TEST(SettingsDatabase, UsesTheTableAndDefaultsAsWritten) {
    EXPECT_STREQ(app::SettingsDatabase::kCreateTable,
                 "CREATE TABLE IF NOT EXISTS user(Key varchar(10) primary key, Value "
                 "varchar(100));");
    // The braces end the store before the file is read through the separate connection, so the
    // rows compared are those left on disk after closing.
    const QString path = settingsPath();
    { app::SettingsDatabase store(path); }
    const std::vector<std::pair<QString, QString>> defaults = {
        {"Identity", ""}, {"Credential", ""}, {"lat", ""},  {"lng", ""},       {"autoGeo", "true"},
        {"GDPR", ""},     {"Unity", "Mbps"},  {"Lang", ""}, {"Start", "Full"}, {"Protocol", "HTTP"},
    };
    EXPECT_EQ(rawRows(path), defaults);

    // A second opening finds "Start" and adds nothing.
    { app::SettingsDatabase store(path); }
    EXPECT_EQ(rawRows(path).size(), 10u);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(app::AppPaths::instance().dataDir()), 0700u);
}

TEST(SettingsDatabase, StoresValuesUnchangedAndOnlyForExistingKeys) {
    app::SettingsDatabase store(settingsPath());
    EXPECT_EQ(store.value(QStringLiteral("NoSuchKey")), QString());
    EXPECT_EQ(store.value(QStringLiteral("Credential")), QString());
    // Three texts that could come back altered: quotes with an SQL statement inside, which would
    // break a query pasted together from strings; letters outside Latin-1; and 300 characters in a
    // column declared varchar(100), a length SQLite does not enforce.
    const QString texts[] = {QStringLiteral("it's \"quoted\"; DROP TABLE user;--"),
                             QStringLiteral("Ærøskøbing 東京"), QString(300, QLatin1Char('x'))};
    for (const QString& text : texts) {
        store.setValue(QStringLiteral("lat"), text);
        EXPECT_EQ(store.value(QStringLiteral("lat")), text);
    }
    // Writing to an unknown key is not an insert: nothing can be read back and the table keeps its
    // ten rows.
    store.setValue(QStringLiteral("NoSuchKey"), QStringLiteral("x"));
    EXPECT_EQ(store.value(QStringLiteral("NoSuchKey")), QString());
    EXPECT_EQ(rawRows(app::AppPaths::instance().settingsPath()).size(), 10u);
}

TEST(SettingsDatabase, TheCredentialStaysScrambledOnDisk) {
    const QString path = settingsPath();
    app::SettingsDatabase store(path);
    // The two directions differ for this key: the caller scrambles the text before setValue(),
    // while value() hands back the plain one. Storing plain text here would put it on disk as it
    // is.
    store.setValue(QStringLiteral("Credential"), app::scrambleSecret(QStringLiteral("hunter2")));
    EXPECT_EQ(store.value(QStringLiteral("Credential")), "hunter2");
    // Every row is searched, not just "Credential", so a plain copy under another key would be
    // noticed too.
    for (const auto& [key, value] : rawRows(path)) {
        EXPECT_FALSE(value.contains(QStringLiteral("hunter2"))) << key.toStdString();
    }
}

TEST(SettingsDatabase, AStoreThatDoesNotOpenReadsEmpty) {
    // A folder where the file should be.
    const QString path = settingsPath();
    // SQLite cannot open a folder as a database file, so the store stays closed. Writing to it
    // must do no harm, and "Start" then reads empty rather than as its default "Full".
    QDir().mkpath(path);
    app::SettingsDatabase store(path);
    EXPECT_FALSE(store.isOpen());
    store.setValue(QStringLiteral("Start"), QStringLiteral("Speed"));
    EXPECT_EQ(store.value(QStringLiteral("Start")), QString());
}

TEST(ApplicationSetting, UnitsAreMatchedExactlyWithTheirRoundedFactors) {
    app::ApplicationSetting settings(nullptr, QStringLiteral("/nonexistent"));
    settings.translate();
    EXPECT_EQ(settings.unitName(), "Mbps");
    EXPECT_DOUBLE_EQ(settings.unitFactor(), 0.000001);
    // Matching is case-sensitive: "MIOPS" is not taken for "Miops".
    settings.setUnit(QStringLiteral("MIOPS"));
    EXPECT_EQ(settings.unitIndex(), 2);
    // The binary factors are rounded decimals, not exact fractions: 1/1024 is 0.0009765625 but
    // 0.000976563 is expected, and 1/1048576 is cut to 0.000000953674. EXPECT_DOUBLE_EQ tolerates
    // only a few units in the last place, so a switch to the exact fractions would fail here.
    const std::pair<const char*, double> units[] = {
        {"kbps", 0.001}, {"kiops", 0.000976563}, {"Mbps", 0.000001}, {"Miops", 0.000000953674}};
    for (const auto& [unit, factor] : units) {
        settings.setUnit(QString::fromLatin1(unit));
        EXPECT_EQ(settings.unitName(), QString::fromLatin1(unit));
        EXPECT_DOUBLE_EQ(settings.unitFactor(), factor) << unit;
    }
    // An empty start type falls back to "Full", the value the settings table also starts with.
    settings.setStartType(QString());
    EXPECT_EQ(settings.startType(), "Full");
    settings.setStartType(QStringLiteral("Speed"));
    EXPECT_EQ(settings.startType(), "Speed");
}

TEST(ApplicationSetting, LanguageComesFromTheTranslationFilesOnly) {
    const QString folder = QDir::tempPath() + QStringLiteral("/translations");
    QDir().mkpath(folder);
    for (const char* file : {"zeltoGui_de.qm", "zeltoGui_zh_TW.qm", "other_fr.qm"}) {
        // Opening for writing is enough to create an empty file. The language list is drawn from
        // the file names, so the content does not matter, and "other_fr.qm" is passed over for its
        // different prefix.
        QFile(folder + QLatin1Char('/') + QLatin1String(file)).open(QIODevice::WriteOnly);
    }
    app::ApplicationSetting settings(nullptr, folder);
    QStringList languages = settings.languages();
    languages.sort();
    EXPECT_EQ(languages, (QStringList{"de", "zh_TW"}));

    // A stored language wins if it has a file, as "zh_TW" does. Otherwise the locale is tried, and
    // "de_AT" finds "de"; that also rescues the stored "fr", which has no file. The last resort is
    // "en". The locale "zh_TW" ends there as well, although the same text is accepted as a stored
    // value.
    const struct {
        const char* stored;
        const char* locale;
        const char* expected;
    } cases[] = {
        {"", "de_AT", "de"}, {"fr", "de_AT", "de"}, {"zh_TW", "de_AT", "zh_TW"},
        {"", "fr_FR", "en"}, {"", "zh_TW", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.locale);
        const QString language =
            settings.loadLanguage(QString::fromLatin1(c.stored), QString::fromLatin1(c.locale));
        EXPECT_EQ(language, QString::fromLatin1(c.expected));
    }

    // Without any translation file even a stored "de" cannot be honoured, and "en" is the answer.
    app::ApplicationSetting none(nullptr, QStringLiteral("/nonexistent"));
    EXPECT_TRUE(none.languages().isEmpty());
    EXPECT_EQ(none.loadLanguage(QStringLiteral("de"), QStringLiteral("de_AT")), "en");
    // The codes and names do not depend on the files found: there are 46 codes, and "nb" has a
    // name although the folder holds no such translation.
    EXPECT_EQ(app::ApplicationSetting::languageCodes().size(), 46);
    EXPECT_EQ(settings.languageNames().value(QStringLiteral("nb")), "Norwegian Bokmål");
}

}  // namespace
