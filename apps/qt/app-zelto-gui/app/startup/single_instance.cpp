/*
 * Settles at startup whether this process goes on or gives way to one already running.
 * claimInstance loops over two resources: the file lock, which decides ownership, and the local
 * socket, which shows whether an instance answers. The process that goes on later builds a
 * SingleInstanceServer around its window, where the "focus" of a later start arrives. Both paths
 * come from singleInstanceSocketPath, so two starts meet only if that function gives them the same
 * result.
 */
#include "app/startup/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <utility>

namespace app {

QString singleInstanceSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return runtime + "/" + kSingleInstanceName;
    }
    QString temp = qEnvironmentVariable("TMPDIR");
    if (temp.isEmpty()) {
        temp = "/tmp";
    }
    // The user id keeps users apart in a shared folder: uid 1000 without either variable gets
    // "/tmp/zelto-single-instance-app-1000". The runtime folder belongs to one user already, so
    // its name goes without.
    return temp + "/" + kSingleInstanceName + "-" + QString::number(::getuid());
}

QString singleInstanceLockPath() {
    return singleInstanceSocketPath() + ".lock";
}

bool notifyRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(singleInstanceSocketPath(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(500)) {
        return false;
    }
    socket.write("focus");
    socket.flush();
    socket.waitForBytesWritten(30000);
    socket.disconnectFromServer();
    // A socket that closed at once has nothing to wait for, and Qt warns when waitForDisconnected
    // is called on it.
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(1000);
    }
    return true;
}

std::expected<std::optional<InstanceLock>, QString> InstanceLock::tryTake() {
    const QByteArray path = QFile::encodeName(singleInstanceLockPath());
    // O_CLOEXEC matters for the lock: a child program that inherited the descriptor would keep the
    // flock alive after this process ends. O_NOFOLLOW makes a symbolic link at this path an error
    // instead of opening its target.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return std::unexpected(QString::fromUtf8(path) + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return InstanceLock(fd);
    }
    // Saved first, because close() may overwrite errno.
    const int failure = errno;
    ::close(fd);
    if (failure == EWOULDBLOCK) {
        return std::nullopt;
    }
    return std::unexpected(QString::fromUtf8(path) + ": " + std::strerror(failure));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and keep its number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    // Closing the only descriptor of the open file drops the lock.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

InstanceClaim claimInstance(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        auto taken = InstanceLock::tryTake();
        if (!taken) {
            qWarning().noquote() << "The single-instance lock is unusable:" << taken.error();
            // With no lock to wait for there is no retry: one attempt on the socket decides.
            return {notifyRunningInstance() ? InstanceRole::HandedOver : InstanceRole::First, {}};
        }
        // The holder listens only once its window is built; the lock's taker
        // may still find an instance that listens without it.
        const bool held = taken->has_value();
        // Asked with the lock in hand too. On a handover `taken` goes out of scope and frees it.
        if (notifyRunningInstance()) {
            return {InstanceRole::HandedOver, {}};
        }
        if (held) {
            return {InstanceRole::First, std::move(*taken)};
        }
        // Tested after an attempt, so a patience of zero still tries once. The connection wait of
        // up to 500 ms can carry the call past the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            return {InstanceRole::Unanswered, {}};
        }
        QThread::msleep(50);
    }
}

SingleInstanceServer::SingleInstanceServer(QWidget* window)
    : QObject(window), window_(window), server_(new QLocalServer(this)) {
    const QString path = singleInstanceSocketPath();
    // A file a crashed instance left: in the program only the lock's holder
    // gets here, so no live instance's socket is taken.
    QLocalServer::removeServer(path);
    // Takes effect in listen(), so it has to be set before.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstanceServer::acceptConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::listening() const {
    return server_->isListening();
}

void SingleInstanceServer::acceptConnection() {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll() == "focus") {
                // Clears the minimized bit alone: a maximized window comes back maximized.
                window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) |
                                        Qt::WindowActive);
                window_->show();
                window_->raise();
                window_->activateWindow();
                emit focused();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace app
