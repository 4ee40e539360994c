/*
 * Writes a download to a new file, hashes it and starts it, passing the file from step to step as
 * an open descriptor. create makes the folder and the empty file, append fills it through
 * writeFd_, check trades that descriptor for the read-only checkedFd_, and start runs what
 * checkedFd_ refers to. The order is fixed: append fails once check has run, and start fails until
 * a check has succeeded. The destructor closes both descriptors and deletes the folder unless the
 * file was started.
 */
#include "app/controller/installer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cerrno>

namespace app {
namespace {

// mkdtemp needs the six X at the end and replaces them; removeAll turns each X into '?' to match
// the results. The fixed part must therefore hold no capital X.
constexpr const char* kFolderPattern = "update-XXXXXX";

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

QString descriptorPath(int fd) {
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

}  // namespace

std::unique_ptr<InstallerFile> InstallerFile::create(const QString& parent, const QString& name) {
    removeAll(parent);
    QByteArray folder = QFile::encodeName(QDir(parent).filePath(kFolderPattern));
    // mkdtemp writes the chosen name into the buffer itself, so from here on `folder` names the
    // real folder and not the pattern.
    if (::mkdtemp(folder.data()) == nullptr) {
        return nullptr;
    }
    const QString folderName = QFile::decodeName(folder);
    const QByteArray file = QFile::encodeName(folderName + "/" + name);
    const int fd =
        ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        ::rmdir(folder.constData());
        return nullptr;
    }
    return std::unique_ptr<InstallerFile>(new InstallerFile(folderName, name, fd));
}

void InstallerFile::removeAll(const QString& parent) {
    const QDir dir(parent);
    const QStringList earlier =
        dir.entryList({QString(kFolderPattern).replace('X', '?')},
                      QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : earlier) {
        QDir(dir.filePath(name)).removeRecursively();
    }
}

InstallerFile::InstallerFile(QString folder, QString name, int fd)
    : folder_(std::move(folder)), name_(std::move(name)), writeFd_(fd) {}

InstallerFile::~InstallerFile() {
    closeFd(writeFd_);
    closeFd(checkedFd_);
    if (!started_) {
        QDir(folder_).removeRecursively();
    }
}

bool InstallerFile::append(const QByteArray& chunk) {
    if (failed_ || writeFd_ < 0) {
        return false;
    }
    qsizetype written = 0;
    // write may take less than it was given: of 1000 bytes it may take 600, and the next round
    // then sends the other 400 from offset 600.
    while (written < chunk.size()) {
        const ssize_t n = ::write(writeFd_, chunk.constData() + written,
                                  static_cast<std::size_t>(chunk.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        written += n;
    }
    return true;
}

bool InstallerFile::check(QCryptographicHash::Algorithm algorithm, const QString& expectedHex) {
    if (failed_ || writeFd_ < 0) {
        return false;
    }
    // Read back through a read-only twin of the written file: a file still
    // open for writing cannot be started.
    const int readFd =
        ::open(QFile::encodeName(descriptorPath(writeFd_)).constData(), O_RDONLY | O_CLOEXEC);
    closeFd(writeFd_);
    // Set in advance so that each early return below leaves the file refused; only the success at
    // the end clears it.
    failed_ = true;
    if (readFd < 0) {
        return false;
    }
    QCryptographicHash hash(algorithm);
    QByteArray block(1 << 16, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t n =
            ::pread(readFd, block.data(), static_cast<std::size_t>(block.size()), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(readFd);
            return false;
        }
        if (n == 0) {
            break;
        }
        hash.addData(QByteArrayView(block.constData(), n));
        offset += n;
    }
    // The order matters: fchmod runs only when the digests are equal, so a file with another
    // digest never gets its execute bit here.
    if (QString::fromLatin1(hash.result().toHex())
                .compare(expectedHex.trimmed(), Qt::CaseInsensitive) != 0 ||
        ::fchmod(readFd, S_IRWXU) != 0) {
        ::close(readFd);
        return false;
    }
    checkedFd_ = readFd;
    failed_ = false;
    return true;
}

bool InstallerFile::start() {
    if (checkedFd_ < 0) {
        return false;
    }
    // The detached process runs the descriptor it inherits (F_DUPFD leaves
    // close-on-exec off), never a name someone could swap.
    const int inherited = ::fcntl(checkedFd_, F_DUPFD, 3);
    if (inherited < 0) {
        return false;
    }
    started_ = QProcess::startDetached(descriptorPath(inherited), {}, QString());
    ::close(inherited);
    return started_;
}

}  // namespace app
