// Messages over SOCK_SEQPACKET with SCM_RIGHTS descriptors and memfd payloads.
#include "headless/libpage_probe/internal/ipc/connection.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "headless/libpage_probe/internal/ipc/shared_memory.h"

namespace page_probe::ipc {

namespace {

// Moves messages across a non-blocking local socket, one datagram per message. Sending goes
// through pack, which builds a header plus inline payload, or puts a large payload into a sealed
// memfd that travels as the last descriptor; send_datagram then writes it, and what the socket
// refuses waits in queue_ until flush. Receiving reverses this: receive takes ownership of the
// descriptors, checks the header and unpacks either form, so callers never see which one was used.
// The queue keeps send order, and the blocking variants loop over the non-blocking ones with poll.
constexpr unsigned kPayloadSeals =
    kSizeSeals | 0x0008 /* F_SEAL_WRITE */ | 0x0001 /* F_SEAL_SEAL */;
static_assert(kPayloadSeals == (F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL));

std::error_code socket_error() {
    return {errno, std::system_category()};
}

// Wire layout, copied to and from datagrams with memcpy. Four 4-byte fields followed by the 8-byte
// id make 24 bytes without padding; reordering fields would change the format for both ends.
struct Header {
    std::uint32_t size;
    std::uint32_t ordinal;
    std::uint32_t flags;
    std::uint32_t reserved;
    std::uint64_t request_id;
};
static_assert(sizeof(Header) == kHeaderSize);

std::unexpected<ReceiveError> bad(std::string reason) {
    return std::unexpected(ReceiveError{ReceiveError::Kind::kBadMessage, std::move(reason)});
}

// Reads a sealed payload memfd whole.
std::expected<std::vector<std::byte>, std::string> read_payload(int fd, std::size_t size) {
    // Seals are checked before size and content: once writing and shrinking are ruled out, the
    // sender can't alter the memory between these checks and the copy.
    if (!has_seals(fd, kPayloadSeals)) {
        return std::unexpected("payload memory is not sealed");
    }
    auto actual = file_size(fd);
    if (!actual || *actual != size) {
        return std::unexpected("payload memory size differs from the header's");
    }
    std::vector<std::byte> payload(size);
    std::size_t done = 0;
    while (done < size) {
        // pread takes an explicit offset because a passed descriptor shares its file position with
        // the sender's. A short read just advances `done`.
        const ssize_t n = ::pread(fd, payload.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::unexpected("payload memory cannot be read");
        }
        done += static_cast<std::size_t>(n);
    }
    return payload;
}

}  // namespace

Connection::Connection(Fd socket) : socket_(std::move(socket)) {
    if (socket_) {
        // Adds O_NONBLOCK to the flags already set. Raw ends from socket_pair stay blocking until
        // a Connection wraps them.
        const int flags = ::fcntl(socket_.get(), F_GETFL);
        if (flags >= 0) {
            ::fcntl(socket_.get(), F_SETFL, flags | O_NONBLOCK);
        }
    }
}

std::expected<std::pair<Fd, Fd>, std::error_code> Connection::socket_pair() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
        return std::unexpected(socket_error());
    }
    return std::pair{Fd(fds[0]), Fd(fds[1])};
}

std::expected<std::pair<Connection, Connection>, std::error_code> Connection::pair() {
    auto fds = socket_pair();
    if (!fds) {
        return std::unexpected(fds.error());
    }
    return std::pair{Connection(std::move(fds->first)), Connection(std::move(fds->second))};
}

void Connection::close() {
    // Dropping the queue also closes the descriptors that unsent datagrams own.
    queue_.clear();
    socket_.reset();
}

Fd Connection::release() {
    queue_.clear();
    return std::move(socket_);
}

std::expected<Connection::Datagram, std::error_code> Connection::pack(Message message) {
    const std::size_t payload_size = message.payload.size();
    if (payload_size > kMaxPayload) {
        return std::unexpected(std::make_error_code(std::errc::message_size));
    }
    const bool in_memfd = payload_size > kMaxInlinePayload;
    // The memfd takes up one descriptor slot, so a message with a large payload can carry one
    // handle fewer. This limit also keeps the control buffer in send_datagram large enough.
    if (message.handles.size() + (in_memfd ? 1 : 0) > kMaxHandles) {
        return std::unexpected(std::make_error_code(std::errc::argument_list_too_long));
    }
    // The size field counts the full payload even when it travels in a memfd: 100 payload bytes
    // give 124. The memfd flag is set from the size alone, whatever the caller passed.
    Header header{static_cast<std::uint32_t>(kHeaderSize + payload_size), message.ordinal,
                  (message.flags & ~std::uint32_t{kPayloadInMemfd}) |
                      (in_memfd ? std::uint32_t{kPayloadInMemfd} : 0u),
                  0, message.request_id};
    Datagram datagram;
    datagram.fds = std::move(message.handles);
    datagram.bytes.resize(kHeaderSize + (in_memfd ? 0 : payload_size));
    std::memcpy(datagram.bytes.data(), &header, kHeaderSize);
    if (!in_memfd) {
        if (payload_size != 0) {
            std::memcpy(datagram.bytes.data() + kHeaderSize, message.payload.data(), payload_size);
        }
        return datagram;
    }
    auto memory = create_memory(payload_size, "page_probe-message");
    if (!memory) {
        return std::unexpected(memory.error());
    }
    std::size_t done = 0;
    while (done < payload_size) {
        const ssize_t n = ::pwrite(memory->get(), message.payload.data() + done,
                                   payload_size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::unexpected(socket_error());
        }
        done += static_cast<std::size_t>(n);
    }
    // Sealed only after the last write, since the write seal would make pwrite fail; the receiver
    // refuses memory that lacks these seals.
    if (auto sealed = add_seals(memory->get(), kPayloadSeals); !sealed) {
        return std::unexpected(sealed.error());
    }
    // Has to go last: receive takes the final descriptor as the payload and leaves the rest as the
    // message's handles.
    datagram.fds.push_back(std::move(*memory));
    return datagram;
}

std::expected<bool, std::error_code> Connection::send_datagram(const Datagram& datagram) {
    iovec iov{const_cast<std::byte*>(datagram.bytes.data()), datagram.bytes.size()};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxHandles)];
    if (!datagram.fds.empty()) {
        const std::size_t fd_bytes = sizeof(int) * datagram.fds.size();
        msg.msg_control = control;
        msg.msg_controllen = CMSG_SPACE(fd_bytes);
        cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
        cmsg->cmsg_level = SOL_SOCKET;
        cmsg->cmsg_type = SCM_RIGHTS;
        cmsg->cmsg_len = CMSG_LEN(fd_bytes);
        int* out = reinterpret_cast<int*>(CMSG_DATA(cmsg));
        for (const Fd& fd : datagram.fds) {
            *out++ = fd.get();
        }
    }
    for (;;) {
        // A SOCK_SEQPACKET send takes the whole datagram or nothing, so there is no partial write
        // to resume. MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE.
        if (::sendmsg(socket_.get(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return false;
        }
        return std::unexpected(socket_error());
    }
}

std::expected<void, std::error_code> Connection::send(Message message) {
    if (!socket_) {
        return std::unexpected(std::make_error_code(std::errc::not_connected));
    }
    auto datagram = pack(std::move(message));
    if (!datagram) {
        return std::unexpected(datagram.error());
    }
    // Written directly only when nothing is waiting, otherwise this message would overtake queued
    // ones. A full socket falls through to the queue.
    if (queue_.empty()) {
        auto sent = send_datagram(*datagram);
        if (!sent) {
            return std::unexpected(sent.error());
        }
        if (*sent) {
            return {};
        }
    }
    if (queue_.size() >= kMaxQueuedDatagrams) {
        return std::unexpected(std::make_error_code(std::errc::no_buffer_space));
    }
    queue_.push_back(std::move(*datagram));
    return {};
}

std::expected<void, std::error_code> Connection::flush() {
    while (!queue_.empty()) {
        auto sent = send_datagram(queue_.front());
        if (!sent) {
            return std::unexpected(sent.error());
        }
        if (!*sent) {
            return {};
        }
        // Popped only after a successful send; this closes the local copies of the descriptors,
        // while the peer has its own.
        queue_.pop_front();
    }
    return {};
}

std::expected<void, std::error_code> Connection::flush_all() {
    for (;;) {
        if (auto flushed = flush(); !flushed) {
            return flushed;
        }
        if (queue_.empty()) {
            return {};
        }
        // Waits for room without a timeout. A peer that hangs up also wakes poll, and the next
        // flush then reports the error.
        pollfd pfd{socket_.get(), POLLOUT, 0};
        if (::poll(&pfd, 1, -1) < 0 && errno != EINTR) {
            return std::unexpected(socket_error());
        }
    }
}

std::expected<std::optional<Message>, ReceiveError> Connection::receive() {
    if (!socket_) {
        return std::unexpected(ReceiveError{ReceiveError::Kind::kClosed, "not connected"});
    }
    // Sized for the largest valid datagram, so a longer one is flagged with MSG_TRUNC and refused
    // below.
    receive_buffer_.resize(kHeaderSize + kMaxInlinePayload);
    iovec iov{receive_buffer_.data(), receive_buffer_.size()};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxHandles)];
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;

    ssize_t n;
    do {
        n = ::recvmsg(socket_.get(), &msg, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        if (errno == ECONNRESET) {
            return std::unexpected(ReceiveError{ReceiveError::Kind::kClosed, "connection reset"});
        }
        return std::unexpected(ReceiveError{ReceiveError::Kind::kFailed, std::strerror(errno)});
    }

    // Own every descriptor first, so that each is closed whatever follows.
    std::vector<Fd> fds;
    for (cmsghdr* cmsg = CMSG_FIRSTHDR(&msg); cmsg != nullptr; cmsg = CMSG_NXTHDR(&msg, cmsg)) {
        if (cmsg->cmsg_level == SOL_SOCKET && cmsg->cmsg_type == SCM_RIGHTS) {
            const std::size_t count = (cmsg->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const int* in = reinterpret_cast<const int*>(CMSG_DATA(cmsg));
            for (std::size_t i = 0; i < count; ++i) {
                fds.emplace_back(in[i]);
            }
        }
    }
    // End of stream, as datagrams from pack always hold at least a header.
    if (n == 0) {
        return std::unexpected(ReceiveError{ReceiveError::Kind::kClosed, "closed by the peer"});
    }
    if ((msg.msg_flags & MSG_TRUNC) != 0) {
        return bad("datagram larger than a message");
    }
    if ((msg.msg_flags & MSG_CTRUNC) != 0) {
        return bad("too many descriptors");
    }
    const auto length = static_cast<std::size_t>(n);
    if (length < kHeaderSize) {
        return bad(fmt::format("datagram of {} bytes is shorter than a header", length));
    }
    Header header;
    std::memcpy(&header, receive_buffer_.data(), kHeaderSize);
    // Only the three lowest flag bits may be set, and a message can't be both a request awaiting a
    // reply and a reply.
    if (header.reserved != 0 || (header.flags & ~std::uint32_t{7}) != 0 ||
        (header.flags & kExpectsResponse && header.flags & kIsResponse)) {
        return bad("malformed header");
    }

    Message message;
    message.ordinal = header.ordinal;
    message.flags = header.flags & ~std::uint32_t{kPayloadInMemfd};
    message.request_id = header.request_id;
    if ((header.flags & kPayloadInMemfd) != 0) {
        // In the memfd form the datagram is a bare header. Checking header.size here keeps the
        // subtraction below from wrapping around.
        if (length != kHeaderSize || fds.empty() || header.size < kHeaderSize) {
            return bad("malformed memory payload");
        }
        const std::size_t size = header.size - kHeaderSize;
        // A payload small enough to go inline is refused in a memfd, matching the choice pack
        // makes.
        if (size <= kMaxInlinePayload || size > kMaxPayload) {
            return bad(fmt::format("memory payload of {} bytes", size));
        }
        Fd memory = std::move(fds.back());
        fds.pop_back();
        auto payload = read_payload(memory.get(), size);
        if (!payload) {
            return bad(payload.error());
        }
        message.payload = std::move(*payload);
    } else {
        // Inline, the header has to agree with the datagram: size 124 needs 124 bytes received,
        // leaving a 100-byte payload.
        if (header.size != length) {
            return bad(fmt::format("header says {} bytes, datagram has {}", header.size, length));
        }
        message.payload.assign(receive_buffer_.begin() + kHeaderSize,
                               receive_buffer_.begin() + static_cast<std::ptrdiff_t>(length));
    }
    message.handles = std::move(fds);
    return message;
}

std::expected<Message, ReceiveError> Connection::receive_blocking() {
    for (;;) {
        auto received = receive();
        if (!received) {
            return std::unexpected(received.error());
        }
        // Tried before polling, so a message that already waits is returned without blocking.
        if (*received) {
            return std::move(**received);
        }
        pollfd pfd{socket_.get(), POLLIN, 0};
        if (::poll(&pfd, 1, -1) < 0 && errno != EINTR) {
            return std::unexpected(ReceiveError{ReceiveError::Kind::kFailed, std::strerror(errno)});
        }
    }
}

}  // namespace page_probe::ipc
