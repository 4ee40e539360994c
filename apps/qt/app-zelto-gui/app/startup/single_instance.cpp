#include "app/startup/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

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
    return temp + "/" + kSingleInstanceName + "-" + QString::number(::getuid());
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
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(1000);
    }
    return true;
}

SingleInstanceServer::SingleInstanceServer(QWidget* window)
    : QObject(window), window_(window), server_(new QLocalServer(this)) {
    const QString path = singleInstanceSocketPath();
    QLocalServer::removeServer(path);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstanceServer::acceptConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::listening() const {
    return server_->isListening();
}

void SingleInstanceServer::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll() == "focus") {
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
