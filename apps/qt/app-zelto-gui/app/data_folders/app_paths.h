// app::AppPaths: where the program keeps its data, and the start-up upgrade of
// data left by older versions.
//
//   data folder       $XDG_DATA_HOME/zelto/ (default ~/.local/share/zelto/), 0700
//     settings.db, history.db, token, engine.db   (files 0600)
//     zeltoEngine/app.version                     the version that last ran
//   old layout        $XDG_DATA_HOME/zeltoGui/ (and its zeltoEngine/)
//   temporary folder  TMPDIR, else /tmp
//
// Folder texts end with "/". They are read from the environment on every call
// (nothing cached), so a process that changes XDG_DATA_HOME sees the new place.
// GUI thread.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace app {

class HistoryDatabase;

// The program's own version.
inline constexpr const char* kAppVersion = "2.15.12.1";

class AppPaths {
public:
    // The process-wide holder.
    static AppPaths& instance();

    QString dataDir() const;        // the data folder, ending with "/"
    QString engineDir() const;      // dataDir() + "zeltoEngine/"
    QString oldProgramDir() const;  // the old layout's folder, ending with "/"
    // The download folder: the temporary folder, ending with "/".
    QString tempDir() const;

    QString settingsPath() const;  // dataDir() + "settings.db"
    QString historyPath() const;   // dataDir() + "history.db"
    QString tokenPath() const;     // dataDir() + "token"
    QString enginePath() const;    // dataDir() + "engine.db"

    // Creates the data folder (0700) when it is missing; true when it exists.
    bool ensureDataDir() const;
    // Deletes the token file when it exists.
    void removeTokenFile() const;
};

// Dotted version text as a number, 1000 per part from the last:
// "2.15.12.1" -> 2015012001, "1.10.8.0" -> 1010008000, "" -> 0. A part that is
// not a number counts 0; parts are not clamped.
quint64 versionToNumber(const QString& version);

// A stored version text as a number: every "b" read as ".", anything from the
// first "-" dropped ("2.15.10b3-beta" -> 2015010003).
quint64 storedVersionToNumber(const QString& stored);

// The translation key of what keeps the program's data out of `dataDir`: a
// file in its place, a folder that cannot be made or written, else a database
// file in it that cannot be opened.
QString storageProblemKey(const QString& dataDir);

// Makes a file or folder the owner's only (0600, or 0700 for a folder).
void restrictToOwner(const QString& path);

// The start-up upgrade, once per start on the GUI thread, after the history
// database is open and before the application controller exists: creates the
// folders, finds the stored version (of this or an older layout), and
//   - stored older than this program: moves older layouts' files, patches old
//     history rows, removes the token file and records this version;
//   - stored newer (neither a development build, fourth part 99): an older
//     program on newer data deletes the settings and the token file, then
//     records its own version, so the reset happens once;
//   - equal: nothing.
void upgradeDataFiles(AppPaths& paths, HistoryDatabase& history);

// The renames of older layouts and the history patch (rows lacking
// "scenarioRunId" or a network's "name", 500 rows a batch); called by
// upgradeDataFiles.
void migrateHistory(AppPaths& paths, HistoryDatabase& history, quint64 stored, quint64 current);

// The history patch alone: the size of each batch it rewrote, in order.
std::vector<std::size_t> patchHistoryRows(HistoryDatabase& history);

}  // namespace app
