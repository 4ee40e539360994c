// app::SettingsDatabase: the user's settings as key/value rows of the table
// "user" in settings.db (data folder, 0600). Created and filled with the ten
// defaults on first use:
//   Identity "", Credential "", lat "", lng "", autoGeo "true", GDPR "",
//   Unity "Mbps", Lang "", Start "Full", Protocol "HTTP".
// Values are texts; a missing key or a store that did not open reads as "".
// "Credential" is stored scrambled (scrambleSecret) and value() hands it back
// in the clear; setValue stores what it is given, so callers scramble the
// credential themselves. GUI thread only.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace app {

class SettingsDatabase {
public:
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS user(Key varchar(10) primary key, Value varchar(100));";
    static constexpr const char* kInsertDefaults =
        "INSERT INTO user (Key, Value) VALUES ('Identity', ''), ('Credential', ''), ('lat', ''), "
        "('lng', ''), ('autoGeo', 'true'), ('GDPR', ''), ('Unity', 'Mbps'), ('Lang', ''), "
        "('Start', 'Full'), ('Protocol', 'HTTP');";

    // Opens (and on first use creates and fills) the store at `path`; the
    // program passes AppPaths::settingsPath().
    explicit SettingsDatabase(const QString& path);
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;
    ~SettingsDatabase();

    bool isOpen() const;
    QString value(const QString& key) const;
    // Updates an existing key; a key without a row is not added.
    void setValue(const QString& key, const QString& value);

private:
    QString connectionName_;
    QSqlDatabase database_;
};

}  // namespace app
