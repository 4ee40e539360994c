// Internal to the peers: the acceptor thread over a peer's listening sockets
// and one thread per accepted connection.
//
// Connection lifetime: the acceptor registers each accepted socket as open
// before starting its thread; when the serve function returns, the thread
// unregisters and closes the socket under the peer's mutex. stop() raises the
// stop signal (every wait ends), joins the acceptor, closes the listeners,
// shuts down the open sockets under the mutex (blocked reads and writes end)
// and joins every connection thread. A socket is closed only by its own
// thread, after it left the open set, so stop() never touches a reused
// number. Threads that finished are joined by the acceptor as it goes.
#pragma once

#include <sys/socket.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "support/peers/stop_signal.h"

namespace zelto_test::peers::detail {

class ConnectionThreads {
public:
    struct Accepted {
        int fd;
        std::size_t number;  // 1 for the first connection accepted
        sockaddr_storage from;
        std::size_t listener;  // index into the listeners given to start()
    };
    // Runs on the connection's own thread; the socket stays open until it
    // returns.
    using Serve = std::function<void(const Accepted&)>;

    // Accepts and closes are counted under `mutex`, and `changed` is notified
    // after each, so the peer can wait on them next to its own state.
    ConnectionThreads(std::mutex& mutex, std::condition_variable& changed, StopSignal& stop);
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;
    ~ConnectionThreads();  // stop()

    // Takes the listeners (-1 entries are skipped) and starts accepting.
    // SIGPIPE is ignored from then on.
    void start(std::vector<int> listeners, Serve serve);
    // See the top; later connects are refused. Callable more than once.
    void stop();

    // Both with the peer's mutex held.
    std::size_t accepted() const { return accepted_; }
    std::size_t open() const { return open_.size(); }

private:
    // A connection's thread and whether it has finished serving (set last,
    // under the mutex).
    struct Worker {
        std::thread thread;
        bool finished = false;
    };

    void accept_loop();

    std::mutex& mutex_;
    std::condition_variable& changed_;
    StopSignal& stop_;
    std::vector<int> listeners_;
    Serve serve_;
    std::size_t accepted_ = 0;
    std::set<int> open_;
    std::list<Worker> workers_;
    std::thread acceptor_;
    bool stopped_ = false;
};

}  // namespace zelto_test::peers::detail
