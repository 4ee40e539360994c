// The child's side of the connections: accepting the Browser connection,
// answering Observe and lending frame buffers.
#include "headless/libpage_probe/internal/ipc/child_side.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <charconv>
#include <string_view>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"

namespace page_probe::ipc {

// Carries the child through its side of the protocol: it turns a command line switch into the
// Browser connection, answers Observe by passing one end of a fresh socket pair to the host, and
// lends shared frame buffers over the end it kept. A loan is recorded solely by the buffer's
// callbacks connection being open: send opens it, collect_returns closes it, and free_buffer, lent
// and lent_descriptors read it. Callers therefore collect before asking for a free buffer, or
// returned ones still count as lent.
std::expected<Connection, std::string> accept_browser_connection(int argc,
                                                                 const char* const* argv) {
    const std::string prefix = "--" + std::string(browser::kChannelSwitch) + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with(prefix)) {
            continue;
        }
        const std::string_view number = argument.substr(prefix.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
        // The whole text has to be a non-negative number: "7" gives 7, while "", "7x" and "-1" are
        // refused.
        if (error != std::errc{} || end != number.data() + number.size() || fd < 0) {
            return std::unexpected("bad channel descriptor \"" + std::string(number) + "\"");
        }
        int type = 0;
        socklen_t length = sizeof type;
        // Checked while the descriptor is still a plain int: a refused one stays open, since no Fd
        // has taken ownership of it yet.
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) {
            return std::unexpected("descriptor " + std::to_string(fd) + " is no channel");
        }
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        return Connection(Fd(fd));
    }
    return std::unexpected("no --" + std::string(browser::kChannelSwitch) + " switch");
}

std::expected<Connection, std::error_code> answer_observe(Connection& browser,
                                                          std::uint64_t request_id) {
    auto ends = Connection::socket_pair();
    if (!ends) {
        return std::unexpected(ends.error());
    }
    // Success can also mean that the reply is only queued, so `browser` may still need a flush
    // before the host gets its end.
    auto sent =
        browser.send(browser::encode(browser::ObserveReply{std::move(ends->first)}, request_id));
    if (!sent) {
        return std::unexpected(sent.error());
    }
    return Connection(std::move(ends->second));
}

std::expected<FramePool, std::error_code> FramePool::create(std::size_t buffer_bytes,
                                                            std::size_t count) {
    FramePool pool;
    pool.buffer_bytes_ = buffer_bytes;
    for (std::size_t i = 0; i < count; ++i) {
        auto memory = create_memory(buffer_bytes, "page_probe-frame");
        if (!memory) {
            return std::unexpected(memory.error());
        }
        // Only the size is sealed, because the child goes on drawing through the writable mapping
        // made below.
        if (auto sealed = add_seals(memory->get(), kSizeSeals); !sealed) {
            return std::unexpected(sealed.error());
        }
        auto mapping = Mapping::read_write(memory->get(), buffer_bytes);
        if (!mapping) {
            return std::unexpected(mapping.error());
        }
        pool.buffers_.push_back(Buffer{std::move(*memory), std::move(*mapping), Connection()});
    }
    return pool;
}

std::size_t FramePool::lent() const {
    std::size_t count = 0;
    for (const Buffer& buffer : buffers_) {
        count += buffer.callbacks.is_open() ? 1 : 0;
    }
    return count;
}

std::optional<std::size_t> FramePool::free_buffer() const {
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (!buffers_[i].callbacks.is_open()) {
            return i;
        }
    }
    return std::nullopt;
}

std::expected<void, std::error_code> FramePool::send(std::size_t index,
                                                     const observer::FrameInfo& info,
                                                     Connection& observer,
                                                     std::uint64_t request_id) {
    // The index test comes first, as the other two conditions rely on it or follow from a valid
    // buffer.
    if (index >= buffers_.size() || buffers_[index].callbacks.is_open() ||
        observer::frame_bytes(info) > buffer_bytes_) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    auto region = reopen_read_only(buffers_[index].memory.get());
    if (!region) {
        return std::unexpected(region.error());
    }
    auto ends = Connection::socket_pair();
    if (!ends) {
        return std::unexpected(ends.error());
    }
    auto sent = observer.send(observer::encode(
        observer::OnFrame{std::move(*region), info, std::move(ends->first)}, request_id));
    if (!sent) {
        return sent;
    }
    // Marked as lent only once the send succeeded; after any earlier failure the buffer stays free
    // and the local descriptors close themselves.
    buffers_[index].callbacks = Connection(std::move(ends->second));
    return {};
}

std::vector<int> FramePool::lent_descriptors() const {
    std::vector<int> fds;
    for (const Buffer& buffer : buffers_) {
        if (buffer.callbacks.is_open()) {
            // The descriptors are borrowed: collect_returns closes them, so a poll set has to be
            // rebuilt after it runs.
            fds.push_back(buffer.callbacks.fd());
        }
    }
    return fds;
}

std::size_t FramePool::collect() {
    return collect_returns().size();
}

std::vector<FramePool::Returned> FramePool::collect_returns() {
    std::vector<Returned> returned;
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        Connection& callbacks = buffers_[i].callbacks;
        if (!callbacks.is_open()) {
            continue;
        }
        auto received = callbacks.receive();
        // An empty result means the host is silent and still holds the buffer; errors fall through
        // and count as a return.
        if (received && !*received) {
            continue;
        }
        bool done = false;
        if (received) {
            // With buffer 0 silent, buffer 1 answered by Done and buffer 2 closed by the host, the
            // result is {1, true}, {2, false}.
            done = frame_callbacks::decode_request(**received).has_value();
        }
        callbacks.close();
        returned.push_back(Returned{i, done});
    }
    return returned;
}

}  // namespace page_probe::ipc
