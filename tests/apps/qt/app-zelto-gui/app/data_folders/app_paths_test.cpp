// The data folder's layout, version numbers and the start-up upgrade of data
// left by older (or newer) versions of the program.
#include "app/data_folders/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <string>

#include "app/stores/history_database.h"
#include "apps/support/qt_test_environment.h"

namespace {

using nlohmann::json;

// Checks the derived paths, the version arithmetic, and the upgrade of files and history rows, on
// real files and SQLite databases. An upgrade test lays out the files of an earlier run, calls
// upgradeDataFiles and compares what is left: contents, presence and permission bits. The version
// file in the engine folder decides what an upgrade does. Everything goes through the one AppPaths
// instance of the process, so files outlive a loop pass and the loops clear the folders first.
app::AppPaths& paths() {
    return app::AppPaths::instance();
}

// Makes the parent folders first, as QFile does not. The file is closed when it goes out of scope,
// so the content is on disk when the caller goes on. A failed open ends only this function, not
// the calling test.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that is missing or cannot be opened reads as empty, so a comparison with expected content
// fails instead of needing a check of its own.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString versionFile() {
    return paths().engineDir() + QStringLiteral("app.version");
}

unsigned modeOf(const QString& path) {
    // Zeroed, so that a failed stat gives mode 0, which matches none of the modes expected here.
    struct stat facts {};
    ::stat(QFile::encodeName(path).constData(), &facts);
    return facts.st_mode & 0777;
}

// The data of an earlier run: settings, token and the old settings name.
void writeUserData() {
    for (const char* name : {"settings.db", "zelto_user.db", "token"}) {
        writeFile(paths().dataDir() + QLatin1String(name), "data");
    }
}

bool userDataPresent() {
    return QFile::exists(paths().settingsPath()) &&
           QFile::exists(paths().dataDir() + QStringLiteral("zelto_user.db")) &&
           QFile::exists(paths().tokenPath());
}

TEST(AppPaths, FoldersFollowTheDataHome) {
    const QString home = QString::fromStdString(zelto_gui_test::dataHome().string());
    EXPECT_EQ(paths().dataDir(), home + "/zelto/");
    EXPECT_EQ(paths().engineDir(), home + "/zelto/zeltoEngine/");
    EXPECT_EQ(paths().oldProgramDir(), home + "/zeltoGui/");
    EXPECT_EQ(paths().tokenPath(), home + "/zelto/token");
    EXPECT_EQ(paths().tempDir(), QString::fromStdString(zelto_gui_test::tempDir().string()) + "/");
}

TEST(AppPaths, VersionTextsAsNumbers) {
    const std::pair<const char*, quint64> versions[] = {
        {"2.15.12.1", 2015012001}, {"1.10.8.0", 1010008000}, {"", 0},
        {"2.15.13", 2015013},      {"2.x.1", 2000001},       {"1.1000.0", 2000000},
    };
    for (const auto& [text, number] : versions) {
        EXPECT_EQ(app::versionToNumber(QString::fromLatin1(text)), number) << text;
    }
    // In a stored version the "b" separates parts like a dot and the suffix after the dash is
    // dropped, so the parts are 2, 15, 10 and 3.
    EXPECT_EQ(app::storedVersionToNumber(QStringLiteral("2.15.10b3-beta")), 2015010003u);
}

TEST(UpgradeDataFiles, AFreshInstallMakesTheFoldersAndRecordsTheVersion) {
    // The history lies outside the data folder, so opening it cannot create the folders that the
    // upgrade is expected to make.
    app::HistoryDatabase history(QDir::tempPath() + QStringLiteral("/history.db"));
    app::upgradeDataFiles(paths(), history);
    EXPECT_EQ(readFile(versionFile()), "2.15.12.1");
    EXPECT_EQ(modeOf(paths().dataDir()), 0700u);
    EXPECT_EQ(modeOf(paths().engineDir()), 0700u);
    EXPECT_EQ(modeOf(versionFile()), 0600u);
}

TEST(UpgradeDataFiles, WhatEachStoredVersionDoesToTheUserData) {
    const struct {
        const char* stored;
        bool dataKept;
        const char* versionAfter;
    } cases[] = {
        {"2.15.12.1", true, "2.15.12.1"},       // the same version: nothing
        {"2.16.0.99", true, "2.16.0.99"},       // a development build: nothing
        {"2.16.0.0", false, "2.15.12.1"},       // newer data: reset once, then ours
        {"2.15.10b3-beta", true, "2.15.12.1"},  // older: upgraded (token aside)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The engine folder lies inside the data folder, so this also removes the version file
        // left by the case before.
        QDir(paths().dataDir()).removeRecursively();
        writeUserData();
        writeFile(versionFile(), c.stored);
        app::HistoryDatabase history(QDir::tempPath() + QStringLiteral("/history.db"));
        app::upgradeDataFiles(paths(), history);
        EXPECT_EQ(QFile::exists(paths().settingsPath()), c.dataKept);
        EXPECT_EQ(readFile(versionFile()), c.versionAfter);
        // An upgrade drops the token; so does the reset.
        const bool older = std::string(c.stored) == "2.15.10b3-beta";
        EXPECT_EQ(QFile::exists(paths().tokenPath()), c.dataKept && !older);

        // The next start of the same program changes nothing more.
        writeUserData();
        app::upgradeDataFiles(paths(), history);
        EXPECT_TRUE(userDataPresent());
    }
}

TEST(UpgradeDataFiles, VersionFilesOfOlderLayoutsMoveToTheEngineFolder) {
    const QString oldPlaces[] = {
        paths().dataDir() + QStringLiteral("app.version"),
        paths().oldProgramDir() + QStringLiteral("zelto_version.txt"),
        paths().oldProgramDir() + QStringLiteral("version"),
    };
    for (const QString& place : oldPlaces) {
        SCOPED_TRACE(place.toStdString());
        // Both folders are cleared, since the old places are spread over them and a version file
        // from the pass before would stand beside the one under test.
        QDir(paths().dataDir()).removeRecursively();
        QDir(paths().oldProgramDir()).removeRecursively();
        // The line end after the version must not keep the file from being recognised.
        writeFile(place, "2.15.1.0\n");
        app::HistoryDatabase history(QDir::tempPath() + QStringLiteral("/history.db"));
        app::upgradeDataFiles(paths(), history);
        EXPECT_EQ(readFile(versionFile()), "2.15.12.1");
        EXPECT_FALSE(QFile::exists(place));
    }
}

TEST(UpgradeDataFiles, SettingsOfTheOldLayoutMoveIntoTheDataFolder) {
    // The content is distinctive, so finding it under settingsPath() shows that the old file was
    // carried over and not replaced by a new one. Its mode is checked as well, because writeFile
    // leaves it at the process's default.
    writeFile(paths().oldProgramDir() + QStringLiteral("zelto_user.db"), "old settings");
    writeFile(paths().oldProgramDir() + QStringLiteral("zelto_version.txt"), "1.10.1.0");
    app::HistoryDatabase history(QDir::tempPath() + QStringLiteral("/history.db"));
    app::upgradeDataFiles(paths(), history);
    EXPECT_EQ(readFile(paths().settingsPath()), "old settings");
    EXPECT_EQ(modeOf(paths().settingsPath()), 0600u);
}

TEST(UpgradeDataFiles, OldHistoryRowsArePatchedFiveHundredAtATime) {
    // SQLite creates a missing database file but not its folder.
    app::AppPaths::instance().ensureDataDir();
    const QString path = paths().historyPath();
    { app::HistoryDatabase create(path); }
    // 1200 rows of an older version, written in one transaction.
    {
        // The connection and its query live in a block of their own: both must be gone before
        // removeDatabase, or Qt reports the connection as still in use.
        QSqlDatabase bulk =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bulk"));
        bulk.setDatabaseName(path);
        ASSERT_TRUE(bulk.open());
        bulk.transaction();
        QSqlQuery query(bulk);
        query.prepare(
            QStringLiteral("INSERT INTO history (result_id, type, start_date, result) "
                           "VALUES (:id, 4, :id, :result)"));
        for (int i = 1; i <= 1200; ++i) {
            json record = {{"resultId", i}};
            // The rows fall into three kinds of 400 each: a network that is null, one that is an
            // object without a name, and one that is neither.
            if (i % 3 == 0) {
                record["networkStart"] = nullptr;
            } else if (i % 3 == 1) {
                record["networkEnd"] = {{"type", 2003}};
            } else {
                record["networkBest"] = "kept as it is";
            }
            query.bindValue(QStringLiteral(":id"), i);
            query.bindValue(QStringLiteral(":result"), QString::fromStdString(record.dump()));
            ASSERT_TRUE(query.exec());
        }
        bulk.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bulk"));

    app::HistoryDatabase history(path);
    // The vector holds the size of each batch: 1200 rows make two full ones of 500 and a rest of
    // 200.
    EXPECT_EQ(app::patchHistoryRows(history), (std::vector<std::size_t>{500, 500, 200}));
    const auto rows =
        history.selectAfterId(QStringLiteral("SELECT * FROM history WHERE id > :id"), 0);
    ASSERT_EQ(rows.size(), 1200u);
    // The row ids follow the insertion order from 1 on, as i did, so id % 3 finds the kind of
    // record again.
    for (const auto& [id, record] : rows) {
        // The default is null, so a record without the key fails the comparison; every row must
        // have gained an empty scenarioRunId.
        ASSERT_EQ(record.value("scenarioRunId", json()), "") << id;
        if (id % 3 == 0) {
            // A null network becomes an object with an empty name; below, an existing object keeps
            // its type and gains the name, while a plain string is left alone.
            EXPECT_EQ(record["networkStart"], (json{{"name", ""}}));
        } else if (id % 3 == 1) {
            EXPECT_EQ(record["networkEnd"], (json{{"type", 2003}, {"name", ""}}));
        } else {
            EXPECT_EQ(record["networkBest"], "kept as it is");
        }
    }
}

}  // namespace
