// Plain and TLS connections of the peers.
#include "support/peers/connection_stream.h"

#include <openssl/err.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace zelto_test::peers::detail {

ConnectionStream::ConnectionStream(int fd, SSL_CTX* tls, const StopSignal& stop)
    : fd_(fd), stop_(stop) {
    if (tls == nullptr) {
        return;
    }
    ssl_.reset(SSL_new(tls));
    // The handshake runs inside the constructor. If it fails, usable_ stays false and reads and
    // writes return 0.
    usable_ = ssl_ && SSL_set_fd(ssl_.get(), fd) == 1 && SSL_accept(ssl_.get()) == 1;
    ERR_clear_error();
}

ConnectionStream::~ConnectionStream() {
    // A TLS closing message makes sense only after a completed handshake, and is skipped once a
    // stop is raised.
    if (ssl_ && usable_ && !stop_.raised()) {
        SSL_shutdown(ssl_.get());
        ERR_clear_error();
    }
}

// Returns 0 for end of stream, error and stop alike.
std::size_t ConnectionStream::read_some(char* data, std::size_t size) {
    if (!usable_) {
        return 0;
    }
    // Bytes already decrypted inside the SSL object do not make the socket readable, so waiting
    // for them could block.
    if (!ssl_ || SSL_pending(ssl_.get()) == 0) {
        if (!stop_.wait_readable(fd_)) {
            return 0;
        }
    }
    if (!ssl_) {
        ssize_t n = 0;
        do {
            n = ::recv(fd_, data, size, 0);
        } while (n < 0 && errno == EINTR);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const int n =
        SSL_read(ssl_.get(), data, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
    if (n <= 0) {
        ERR_clear_error();
        return 0;
    }
    return static_cast<std::size_t>(n);
}

// A result below bytes.size() means the stream stopped or failed midway.
std::size_t ConnectionStream::write(std::string_view bytes) {
    std::size_t written = 0;
    while (usable_ && written < bytes.size()) {
        if (stop_.raised()) {
            break;
        }
        // Steps of at most 4 MiB let a stop be noticed between them and fit SSL_write's int
        // length.
        const std::size_t step = std::min<std::size_t>(bytes.size() - written, 4 << 20);
        long n = 0;
        if (!ssl_) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE.
            n = ::send(fd_, bytes.data() + written, step, MSG_NOSIGNAL);
        } else {
            n = SSL_write(ssl_.get(), bytes.data() + written, static_cast<int>(step));
            if (n <= 0) {
                ERR_clear_error();
            }
        }
        if (n < 0 && !ssl_ && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            usable_ = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

// Discards whatever still arrives until read_some returns 0.
void ConnectionStream::hold_until_closed() {
    char sink[4096];
    while (read_some(sink, sizeof(sink)) > 0) {
    }
}

}  // namespace zelto_test::peers::detail
