/*
 * Polls all listening sockets from one acceptor thread and gives each accepted connection its own
 * worker thread, which runs the caller's serve function. The accept counter, the set of open
 * sockets and the worker list are guarded by the owner's mutex, so stop() and the destructor must
 * be entered without holding it. start() launches the acceptor once the listeners and the serve
 * function are stored, because that thread reads both without a lock. stop() and the acceptor meet
 * at the stopped flag, after which no new worker is created.
 */
#include "support/peers/connection_threads.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace zelto_test::peers::detail {

ConnectionThreads::ConnectionThreads(std::mutex& mutex, std::condition_variable& changed,
                                     StopSignal& stop)
    : mutex_(mutex), changed_(changed), stop_(stop) {}

ConnectionThreads::~ConnectionThreads() {
    stop();
}

void ConnectionThreads::start(std::vector<int> listeners, Serve serve) {
    // A client that resets must not kill the test program while we write.
    std::signal(SIGPIPE, SIG_IGN);
    listeners_ = std::move(listeners);
    serve_ = std::move(serve);
    acceptor_ = std::thread([this] { accept_loop(); });
}

void ConnectionThreads::accept_loop() {
    std::vector<pollfd> entries(listeners_.size() + 1);
    for (;;) {
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // A listener of -1 stays in the array: poll() ignores negative descriptors and reports
            // no events for them, so indexes keep matching listeners_.
            entries[i] = {listeners_[i], POLLIN, 0};
        }
        entries.back() = {stop_.poll_fd(), POLLIN, 0};
        if (::poll(entries.data(), entries.size(), -1) < 0) {
            continue;
        }
        if (entries.back().revents != 0) {
            return;
        }
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if ((entries[i].revents & POLLIN) == 0) {
                continue;
            }
            Accepted accepted{};
            accepted.listener = i;
            socklen_t from_length = sizeof(accepted.from);
            accepted.fd = ::accept4(listeners_[i], reinterpret_cast<sockaddr*>(&accepted.from),
                                    &from_length, SOCK_CLOEXEC);
            if (accepted.fd < 0) {
                continue;
            }
            const int one = 1;
            ::setsockopt(accepted.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            std::lock_guard lock(mutex_);
            // stop() may have begun between poll() and this lock; a connection caught there is
            // dropped without being counted.
            if (stopped_) {
                ::close(accepted.fd);
                return;
            }
            accepted.number = ++accepted_;
            open_.insert(accepted.fd);
            for (auto it = workers_.begin(); it != workers_.end();) {
                // The flag is set under this mutex, so seeing it here means the worker no longer
                // needs the lock and the join cannot deadlock.
                if (it->finished) {
                    it->thread.join();  // it only has to return
                    it = workers_.erase(it);
                } else {
                    ++it;
                }
            }
            // The worker cannot mark itself finished until this lock is released, so its thread
            // handle is assigned before anything can join it.
            Worker& worker = workers_.emplace_back();
            worker.thread = std::thread([this, &worker, accepted] {
                serve_(accepted);
                std::lock_guard done(mutex_);
                open_.erase(accepted.fd);
                ::close(accepted.fd);
                worker.finished = true;
                changed_.notify_all();
            });
            changed_.notify_all();
        }
    }
}

void ConnectionThreads::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            return;
        }
        stopped_ = true;
    }
    stop_.raise();
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (int& fd : listeners_) {
        if (fd >= 0) {
            ::close(std::exchange(fd, -1));
        }
    }
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        for (const int fd : open_) {
            ::shutdown(fd, SHUT_RDWR);
        }
        // Moving list nodes keeps each worker where its thread points.
        workers.splice(workers.end(), workers_);
    }
    // Joined without the mutex, since each worker takes it to unregister its socket.
    for (auto& worker : workers) {
        worker.thread.join();
    }
}

}  // namespace zelto_test::peers::detail
