/*
 * Builds the paths of the program's data files and adapts data of other versions at start-up.
 * upgradeDataFiles() looks for a stored version text and compares it, as a number, with the
 * program's own version. An older one goes to migrateHistory(), which renames old files and,
 * depending on the version, has patchHistoryRows() rewrite history records in batches. The new
 * version is written after that work, so an upgrade that is cut short is tried again at the next
 * start.
 */
#include "app/data_folders/app_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "app/stores/history_database.h"

namespace app {
namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString dataHome() {
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// Only a folder made here gets the owner-only mode; an existing one keeps the mode it has.
bool makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        return false;
    }
    restrictToOwner(folder);
    return true;
}

// "2.15.10b3-beta" is 2.15.10.3.
QString normalizedStoredVersion(QString text) {
    text.replace(QLatin1Char('b'), QLatin1Char('.'));
    return text.section(QLatin1Char('-'), 0, 0);
}

// A development build's version text has a fourth part "99".
bool isDevelopmentBuild(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    // The fourth part has index 3, so the size is checked first; a shorter text does not count as
    // a development build.
    return parts.size() >= 4 && parts[3] == QLatin1String("99");
}

bool writeVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    file.write(kAppVersion);
    file.flush();
    file.close();
    restrictToOwner(path);
    return true;
}

constexpr quint64 kBefore1_10_1_3 = 1010001003;
constexpr quint64 kAfter1_10_8_0 = 1010008000;
constexpr quint64 kBefore1_11 = 1011000000;
constexpr quint64 kFrom2_15_2_1 = 2015002000;
// Must equal the LIMIT in kRowsToPatch: patchHistoryRows() takes a smaller batch for the last one.
constexpr std::size_t kPatchBatch = 500;

constexpr const char* kRowsToPatch =
    "SELECT * FROM history WHERE id > :id AND (json_extract(result, '$.scenarioRunId') is NULL "
    "OR json_extract(result, '$.networkEnd.name') is NULL OR json_extract(result, "
    "'$.networkStart.name') is NULL OR json_extract(result, '$.networkBest.name') is NULL) "
    "LIMIT 500";

// Adds what records of older versions lack: "scenarioRunId" and each network's
// "name" (a null network becomes an object with only its name).
void patchRecord(nlohmann::json& record) {
    if (!record.is_object()) {
        return;
    }
    if (!record.contains("scenarioRunId")) {
        record["scenarioRunId"] = "";
    }
    for (const char* network : {"networkStart", "networkEnd", "networkBest"}) {
        const auto it = record.find(network);
        // A network missing from the record stays missing, so such a row still matches
        // kRowsToPatch after the patch.
        if (it == record.end()) {
            continue;
        }
        // Indexing a JSON null by a key turns it into an object, so null becomes {"name": ""}. An
        // existing name is kept, and a value that is neither null nor an object is left alone.
        if (it->is_null() || (it->is_object() && !it->contains("name"))) {
            (*it)["name"] = "";
        }
    }
}

}  // namespace

AppPaths& AppPaths::instance() {
    static AppPaths paths;
    return paths;
}

QString AppPaths::dataDir() const {
    return dataHome() + QStringLiteral("zelto/");
}
QString AppPaths::engineDir() const {
    return dataDir() + QStringLiteral("zeltoEngine/");
}
QString AppPaths::oldProgramDir() const {
    return dataHome() + QStringLiteral("zeltoGui/");
}

QString AppPaths::tempDir() const {
    const QString temp = QDir::tempPath();
    // Without a temporary folder, downloads go to the data folder.
    return temp.isEmpty() ? dataDir() : withSlash(temp);
}

QString AppPaths::settingsPath() const {
    return dataDir() + QStringLiteral("settings.db");
}
QString AppPaths::historyPath() const {
    return dataDir() + QStringLiteral("history.db");
}
QString AppPaths::tokenPath() const {
    return dataDir() + QStringLiteral("token");
}
QString AppPaths::enginePath() const {
    return dataDir() + QStringLiteral("engine.db");
}

bool AppPaths::ensureDataDir() const {
    return makeFolder(dataDir());
}

void AppPaths::removeTokenFile() const {
    if (QFile::exists(tokenPath())) {
        QFile::remove(tokenPath());
    }
}

std::vector<std::size_t> patchHistoryRows(HistoryDatabase& history) {
    std::vector<std::size_t> batches;
    std::int64_t lastId = 0;
    for (;;) {
        std::vector<HistoryDatabase::Row> rows =
            history.selectAfterId(QString::fromLatin1(kRowsToPatch), lastId);
        for (auto& [id, record] : rows) {
            patchRecord(record);
        }
        history.updateRow(rows);
        batches.push_back(rows.size());
        // A short batch means nothing is left: 1200 matching rows give the sizes 500, 500 and 200,
        // while 1000 give 500, 500 and 0.
        if (rows.size() < kPatchBatch) {
            return batches;
        }
        // Moving past the last id is what ends the loop: rows that still match after the patch
        // would otherwise be selected again and again.
        lastId = rows.back().first;
    }
}

quint64 storedVersionToNumber(const QString& stored) {
    return versionToNumber(normalizedStoredVersion(stored));
}

quint64 versionToNumber(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    quint64 sum = 0;
    quint64 weight = 1;
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        bool ok = false;
        const quint64 value = part->toUInt(&ok, 10);
        sum += (ok ? value : 0) * weight;
        weight *= 1000;
    }
    return sum;
}

// The checks run from the most basic up, each relying on the ones before. No database is opened
// here: the last key is what remains when the folder itself is usable.
QString storageProblemKey(const QString& dataDir) {
    // Without its final "/": a file there would not be found.
    const QFileInfo folder(QDir::cleanPath(dataDir));
    if (folder.exists() && !folder.isDir()) {
        return QStringLiteral("storage_not_a_folder");
    }
    if (!folder.exists()) {
        return QStringLiteral("storage_folder_missing");
    }
    // access(2), not the mode bits: a read-only mount or another owner counts.
    if (::access(QFile::encodeName(dataDir).constData(), W_OK | X_OK) != 0) {
        return QStringLiteral("storage_read_only");
    }
    return QStringLiteral("storage_database_unusable");
}

void restrictToOwner(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat facts {};
    // stat() tells a folder from a file, since a folder needs the execute bit to be entered. A
    // path that cannot be examined is left as it is.
    if (::stat(native.constData(), &facts) != 0) {
        return;
    }
    ::chmod(native.constData(), S_ISDIR(facts.st_mode) ? 0700 : 0600);
}

void upgradeDataFiles(AppPaths& paths, HistoryDatabase& history) {
    const quint64 current = versionToNumber(QString::fromLatin1(kAppVersion));
    paths.ensureDataDir();
    makeFolder(paths.engineDir());

    const QString versionFile = paths.engineDir() + QStringLiteral("app.version");
    const QString old = paths.oldProgramDir();
    // In order of preference: the first place that exists wins, so the present layout comes before
    // the older ones.
    const QStringList places = {
        versionFile,
        paths.dataDir() + QStringLiteral("app.version"),
        old + QStringLiteral("zelto_version.txt"),
        old + QStringLiteral("zeltoEngine/app.version"),
        old + QStringLiteral("version"),
    };
    QString storedText;
    QString oldVersionFile;
    for (const QString& place : places) {
        if (!QFile::exists(place)) {
            continue;
        }
        oldVersionFile = place;
        QFile file(place);
        if (file.open(QIODevice::ReadOnly)) {
            storedText = QString::fromUtf8(file.readAll()).simplified();
        }
        // Stops at the first existing file even if it could not be opened. The text then stays
        // empty and counts as 0, as it does when no file is found, and the upgrade runs from the
        // oldest state.
        break;
    }

    const quint64 stored = storedVersionToNumber(storedText);

    if (stored < current) {
        migrateHistory(paths, history, stored, current);
        paths.removeTokenFile();
        // The old version file goes only after the new one could be opened for writing, and only
        // if it is another file; otherwise the version just recorded would be deleted.
        if (writeVersion(versionFile) && !oldVersionFile.isEmpty() &&
            QFileInfo(oldVersionFile).absoluteFilePath() !=
                QFileInfo(versionFile).absoluteFilePath()) {
            QFile::remove(oldVersionFile);
        }
        return;
    }
    if (stored > current && !isDevelopmentBuild(QString::fromLatin1(kAppVersion)) &&
        !isDevelopmentBuild(normalizedStoredVersion(storedText))) {
        // An older program on newer data: its settings and token may not
        // read, so they go. Recording this version makes the reset happen
        // once instead of at every start.
        QFile::remove(paths.settingsPath());
        QFile::remove(paths.dataDir() + QStringLiteral("zelto_user.db"));
        paths.removeTokenFile();
        writeVersion(versionFile);
    }
}

void migrateHistory(AppPaths& paths, HistoryDatabase& history, quint64 stored, quint64 current) {
    const QString old = paths.oldProgramDir();
    if (current >= kBefore1_10_1_3 && stored < kBefore1_10_1_3) {
        if (QFile::exists(old + QStringLiteral("zelto_user.db"))) {
            QFile::rename(old + QStringLiteral("zelto_user.db"),
                          old + QStringLiteral("settings.db"));
        }
        if (QFile::exists(old + QStringLiteral("zelto_version.txt"))) {
            QFile::rename(old + QStringLiteral("zelto_version.txt"),
                          old + QStringLiteral("app.version"));
        }
    }
    if (current > kAfter1_10_8_0 && stored < kBefore1_11) {
        if (QFile::exists(old + QStringLiteral("settings.db"))) {
            // QFile::rename() does not replace an existing file, so settings already in the new
            // place stay.
            QFile::rename(old + QStringLiteral("settings.db"), paths.settingsPath());
            restrictToOwner(paths.settingsPath());
        }
    } else if (stored > kFrom2_15_2_1) {
        return;
    }
    patchHistoryRows(history);
}

}  // namespace app
