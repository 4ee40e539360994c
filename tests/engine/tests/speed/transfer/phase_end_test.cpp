// A transfer phase ends at its due end (first byte + slow start + duration)
// and leaves no task thread behind: against the measurement peer, and
// against a sink that answers every upload part as soon as its head arrives
// and reads faster than a task writes, so that a task's reply is there when
// it looks and its writes seldom block: its loop may not turn for the whole
// phase.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/speed/download/download_test_manager.h"
#include "engine/tests/speed/transfer/phase_fixture.h"
#include "engine/tests/speed/upload/upload_test_manager.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zelto_test::peers::MeasurementPeer;

// Answers "200 OK" to every request once its head is in, then reads its body
// (Content-Length bytes) as fast as the socket gives it.
class EagerSink {
public:
    EagerSink() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    EagerSink(const EagerSink&) = delete;
    EagerSink& operator=(const EagerSink&) = delete;
    ~EagerSink() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable()) {
            acceptor_.join();
        }
        cut_connections();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        for (const int fd : connections_) {
            ::close(fd);
        }
        ::close(listener_);
    }

    std::string upload_url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/upload";
    }

    // Ends every connection: a client's next write fails.
    void cut_connections() {
        std::lock_guard lock(mutex_);
        for (const int fd : connections_) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }

private:
    void accept_loop() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (stopping_) {
                    return;
                }
                continue;
            }
            std::lock_guard lock(mutex_);
            connections_.push_back(fd);
            threads_.emplace_back([this, fd] { serve(fd); });
        }
    }

    static std::optional<std::uint64_t> content_length(std::string head) {
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t at = head.find("\r\ncontent-length:");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        return std::stoull(head.substr(at + 17));
    }

    // The descriptor stays open until the sink goes, so that a cut never
    // meets a reused number; its end is shut down when the client's is.
    void serve(int fd) {
        serve_requests(fd);
        ::shutdown(fd, SHUT_RDWR);
    }

    void serve_requests(int fd) {
        static constexpr std::string_view kReply =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nOK";
        std::vector<char> buffer(1 << 20);
        std::string pending;
        for (;;) {
            std::size_t end = pending.find("\r\n\r\n");
            while (end == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    return;
                }
                pending.append(buffer.data(), static_cast<std::size_t>(n));
                end = pending.find("\r\n\r\n");
            }
            const auto length = content_length(pending.substr(0, end + 2));
            if (!length || ::send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL) < 0) {
                return;
            }
            pending.erase(0, end + 4);
            std::uint64_t left = *length;
            const std::size_t taken =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, pending.size()));
            pending.erase(0, taken);
            left -= taken;
            while (left > 0) {
                const ssize_t n =
                    ::recv(fd, buffer.data(), std::min<std::uint64_t>(left, buffer.size()), 0);
                if (n <= 0) {
                    return;
                }
                left -= static_cast<std::uint64_t>(n);
            }
        }
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> threads_;
};

enum class Direction { Download, Upload };
enum class Server { MeasurementPeer, EagerSink };

class PhaseEnd : public ::testing::Test, public zelto_test::speed::PhaseFixture {
protected:
    static constexpr std::uint32_t kDurationMs = 600;
    static constexpr std::uint16_t kSlowStartMs = 200;

    PhaseEnd() {
        auto& speed = data.test->config.speed;
        speed.download.duration.value = kDurationMs;
        speed.download.slowStartPeriod.value = kSlowStartMs;
        speed.upload.duration.value = kDurationMs;
        speed.upload.slowStartPeriod.value = kSlowStartMs;
        run_state.upload.globalPartSize = 1'000'000;
    }

    // Runs one phase; records when its first byte went and when it returned.
    // A phase that is not back 10 s after its due end has its connections cut
    // (a task that never waits notices nothing else), so that it still ends.
    std::optional<Outcome> run_phase(Direction direction, EagerSink* sink) {
        first_byte.reset();
        const std::string payload(65535, 'q');
        std::optional<test_manager::download::DownloadTestManager> download;
        std::optional<test_manager::upload::UploadTestManager> upload;
        std::function<utils::async::Task<Outcome>()> run;
        auto on_first_byte = [this] { first_byte = Clock::now(); };
        if (direction == Direction::Download) {
            download.emplace(nullptr, data, run_state, events);
            run = [&] {
                return download->run(test_manager::download::Mode::Duration, on_first_byte);
            };
        } else {
            upload.emplace(nullptr, data, run_state, events, payload);
            // Parts keep their size and the tasks their number.
            upload->set_part_size_policy(
                [](std::uint16_t, std::int64_t, std::uint64_t size) { return size; });
            run = [&] { return upload->run(test_manager::upload::Mode::Duration, on_first_byte); };
        }
        std::optional<Outcome> result;
        auto body = [&]() -> utils::async::Task<void> {
            result = co_await run();
            returned = Clock::now();
        };
        auto task = body();
        const auto patience = std::chrono::milliseconds(kDurationMs + kSlowStartMs) + 10s;
        if (!loop.run_until([&] { return result.has_value(); }, patience) && sink != nullptr) {
            sink->cut_connections();
        }
        loop.run_until([&] { return result.has_value(); }, 30s);
        return result;
    }

    std::optional<Clock::time_point> first_byte;
    Clock::time_point returned;
};

TEST_F(PhaseEnd, APhaseReturnsByItsDueEndAndJoinsEveryTaskThread) {
    struct Case {
        const char* name;
        Direction direction;
        Server server;
        std::uint8_t threads;
    };
    const Case cases[] = {
        {"download, 1 thread", Direction::Download, Server::MeasurementPeer, 1},
        {"download, 4 threads", Direction::Download, Server::MeasurementPeer, 4},
        {"upload, 1 thread", Direction::Upload, Server::MeasurementPeer, 1},
        {"upload, 4 threads", Direction::Upload, Server::MeasurementPeer, 4},
        {"upload to a sink that answers at once, 1 thread", Direction::Upload, Server::EagerSink,
         1},
        {"upload to a sink that answers at once, 4 threads", Direction::Upload, Server::EagerSink,
         4},
    };
    MeasurementPeer peer;
    EagerSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_state.servers.clear();
        if (c.server == Server::MeasurementPeer) {
            use_peer(1, peer);
        } else {
            run_state.servers.push_back(server(1, "", sink.upload_url()));
        }
        data.test->config.speed.download.threads.fix(c.threads);
        data.test->config.speed.upload.threads.fix(c.threads);
        const std::size_t threads_before = zelto_test::speed::count_entries("/proc/self/task");

        const auto result = run_phase(c.direction, c.server == Server::EagerSink ? &sink : nullptr);
        ASSERT_EQ(result, Outcome::Done);
        ASSERT_TRUE(first_byte);
        const auto due = *first_byte + std::chrono::milliseconds(kSlowStartMs + kDurationMs);
        EXPECT_LT(returned - due, 2s)
            << "returned "
            << std::chrono::duration_cast<std::chrono::milliseconds>(returned - due).count()
            << " ms after its due end";
        // The figures stop at the due end too.
        const auto& upload_record = data.test->speed->upload;
        const auto& download_record = data.test->speed->download;
        const std::uint32_t sampled_ms =
            c.direction == Direction::Download
                ? download_record->slowStartDuration + download_record->duration
                : upload_record->slowStartDuration + upload_record->duration;
        EXPECT_LT(sampled_ms, kSlowStartMs + kDurationMs + 2000);
        // The phase joined its task threads before it returned; the servers'
        // own connection threads end as their clients close.
        EXPECT_TRUE(loop.run_until(
            [&] { return zelto_test::speed::count_entries("/proc/self/task") <= threads_before; },
            5s));
    }
}

}  // namespace
