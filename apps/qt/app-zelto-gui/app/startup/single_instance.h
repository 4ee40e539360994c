// One program per user. The first instance listens on a local socket named
// "zelto-single-instance-app" in the user's runtime folder (XDG_RUNTIME_DIR,
// else TMPDIR, then /tmp, with the user id in the name); a later start
// connects, writes "focus" and ends, and the first brings its window to the
// front.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace app {

inline constexpr const char* kSingleInstanceName = "zelto-single-instance-app";

// The socket's path for this user.
QString singleInstanceSocketPath();

// Client side: true when a running instance took the message (this process
// then ends with status 0).
bool notifyRunningInstance();

// Server side, owned by the main window. A message other than "focus" only
// disconnects its client.
class SingleInstanceServer : public QObject {
    Q_OBJECT

public:
    explicit SingleInstanceServer(QWidget* window);
    ~SingleInstanceServer() override;

    // False when the socket could not be listened on (another instance
    // started at the same moment): both then run.
    bool listening() const;

signals:
    // The window was brought to the front.
    void focused();

private:
    void acceptConnection();

    QWidget* window_;
    QLocalServer* server_;
};

}  // namespace app
