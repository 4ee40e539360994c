// One program per user. The first instance listens on a local socket named
// "zelto-single-instance-app" in the user's runtime folder (XDG_RUNTIME_DIR,
// else TMPDIR, then /tmp, with the user id in the name); a later start
// connects, writes "focus" and ends, and the first brings its window to the
// front.
//
// Who is first is settled by a lock on a file beside the socket, taken before
// anything else: two starts at the same moment would otherwise both find no
// one listening and both run on the same data folder. The holder runs and
// listens once its window is built; a start that finds the lock taken waits
// for the holder to listen and hands its message over.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <expected>
#include <optional>

class QLocalServer;
class QWidget;

namespace app {

inline constexpr const char* kSingleInstanceName = "zelto-single-instance-app";

// The socket's path for this user.
QString singleInstanceSocketPath();
// The lock file's: the socket's with ".lock".
QString singleInstanceLockPath();

// Client side: true when a running instance took the message (this process
// then ends with status 0).
bool notifyRunningInstance();

// The first instance's lock: an flock on the lock file, held until the object
// goes. The kernel drops it with its process, so a crashed instance leaves
// none behind, only a file that locks nothing.
class InstanceLock {
public:
    // The lock; none when another process holds it; the failure's text when
    // the file cannot be opened or locked.
    static std::expected<std::optional<InstanceLock>, QString> tryTake();

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

enum class InstanceRole {
    First,       // runs; listens once its window is built
    HandedOver,  // a running instance took "focus": end with status 0
    Unanswered,  // another start holds the lock but did not listen in time
};

struct InstanceClaim {
    InstanceRole role = InstanceRole::First;
    // The first instance's, kept for as long as it uses its data folder.
    // Empty when the lock file is unusable: the socket alone decides then.
    std::optional<InstanceLock> lock;
};

// Settles this start's role. The lock's taker hands over to an instance that
// listens without it (an older build) and is first otherwise. A start that
// finds the lock taken tries the socket until the holder listens, or takes
// the lock when it is freed (the holder ended), for at most `patience`.
InstanceClaim claimInstance(std::chrono::milliseconds patience = std::chrono::seconds(20));

// Server side, owned by the main window. A message other than "focus" only
// disconnects its client.
class SingleInstanceServer : public QObject {
    Q_OBJECT

public:
    explicit SingleInstanceServer(QWidget* window);
    ~SingleInstanceServer() override;

    // False when the socket could not be listened on.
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
