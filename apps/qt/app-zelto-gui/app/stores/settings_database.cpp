/*
 * Keeps the settings in an SQLite table reached over a named Qt connection that lives as long as
 * the object. The constructor opens the file and seeds it; after that value and setValue each run
 * one bound query, and do nothing when opening failed.
 */
#include "app/stores/settings_database.h"

#include <QSqlQuery>
#include <QVariant>
#include <utility>

#include "app/auth/string_scrambler.h"
#include "app/data_folders/app_paths.h"

namespace app {

SettingsDatabase::SettingsDatabase(const QString& path) : connectionName_(path) {
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    database_.setDatabaseName(path);
    if (!database_.open()) {
        return;
    }
    restrictToOwner(path);
    // In a new file the table is missing, so the query fails and reads as empty, which leads here.
    // If the row exists with an empty value, the insert violates the primary key and changes
    // nothing.
    if (value(QStringLiteral("Start")).isEmpty()) {
        QSqlQuery query(database_);
        if (query.exec(QString::fromLatin1(kCreateTable))) {
            query.exec(QString::fromLatin1(kInsertDefaults));
        }
    }
    restrictToOwner(path);
}

SettingsDatabase::~SettingsDatabase() {
    database_.close();
    // Qt wants no handle left on a connection when it is removed, so the member is emptied first.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool SettingsDatabase::isOpen() const {
    return database_.isOpen();
}

QString SettingsDatabase::value(const QString& key) const {
    if (!database_.isOpen()) {
        return {};
    }
    QSqlQuery query(database_);
    query.prepare(QStringLiteral("SELECT Value FROM user WHERE Key = :key"));
    query.bindValue(QStringLiteral(":key"), key);
    if (!query.exec() || !query.next()) {
        return {};
    }
    const QString stored = query.value(0).toString();
    if (key == QLatin1String("Credential")) {
        return unscrambleSecret(stored);
    }
    return stored;
}

void SettingsDatabase::setValue(const QString& key, const QString& value) {
    if (!database_.isOpen()) {
        return;
    }
    QSqlQuery query(database_);
    query.prepare(QStringLiteral("UPDATE user SET Value = :value WHERE Key = :key"));
    query.bindValue(QStringLiteral(":value"), value);
    query.bindValue(QStringLiteral(":key"), key);
    query.exec();
}

}  // namespace app
