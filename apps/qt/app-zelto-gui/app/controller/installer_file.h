// app::InstallerFile: the new version's installer on its way from the download
// to its start, in a folder of its own (0700, made fresh under the data
// folder) and held open from the first byte to the start, so that what is
// started is exactly what was written and checked: nothing is reopened by
// name. GUI thread only.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <memory>

namespace app {

class InstallerFile {
public:
    // The folders of earlier downloads under `parent` are removed; a new one
    // holds an empty file `name`. Null when either cannot be made.
    static std::unique_ptr<InstallerFile> create(const QString& parent, const QString& name);
    // Removes the folders of downloads under `parent`.
    static void removeAll(const QString& parent);

    InstallerFile(const InstallerFile&) = delete;
    InstallerFile& operator=(const InstallerFile&) = delete;
    // Closes the file and removes it with its folder.
    ~InstallerFile();

    // Appends the whole chunk; false, and every later call false, once a write
    // failed or the file was checked.
    bool append(const QByteArray& chunk);
    // Ends the writing: the file read back whole through the one open file has
    // the `expectedHex` digest (any case, spaces around ignored). Only then is
    // it made runnable and may it be started.
    bool check(QCryptographicHash::Algorithm algorithm, const QString& expectedHex);
    // Starts the checked file, detached, through its open descriptor; false
    // when it was not checked or does not start.
    bool start();

    QString path() const { return folder_ + "/" + name_; }

private:
    InstallerFile(QString folder, QString name, int fd);

    QString folder_;
    QString name_;
    int writeFd_ = -1;
    int checkedFd_ = -1;
    bool failed_ = false;
    // The started file stays for the installer; the next download's
    // create or the next start's removeAll removes it.
    bool started_ = false;
};

}  // namespace app
