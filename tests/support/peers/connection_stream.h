// Internal to the peers: blocking reads and writes on one accepted
// connection, plain or TLS. Reads wait on the stop signal first, so a
// stopping peer never hangs in them; a write blocked on a slow reader ends
// when stop() shuts the socket down.
#pragma once

#include <openssl/ssl.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "support/peers/stop_signal.h"

namespace zelto_test::peers::detail {

class ConnectionStream {
public:
    // `tls` null: plain. Otherwise the TLS handshake runs at once; usable()
    // tells whether it succeeded.
    ConnectionStream(int fd, SSL_CTX* tls, const StopSignal& stop);
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;
    // Sends the TLS close notification unless the peer is stopping.
    ~ConnectionStream();

    bool usable() const { return usable_; }
    // Bytes read, 0 at end of stream, stop or failure.
    std::size_t read_some(char* data, std::size_t size);
    // Bytes written: all of them, or fewer when the connection failed.
    std::size_t write(std::string_view bytes);
    // Reads and drops whatever comes until the client leaves or the peer
    // stops: holds a connection that gets nothing more.
    void hold_until_closed();

private:
    struct SslFree {
        void operator()(SSL* ssl) const { SSL_free(ssl); }
    };

    int fd_;
    std::unique_ptr<SSL, SslFree> ssl_;
    const StopSignal& stop_;
    bool usable_ = true;
};

}  // namespace zelto_test::peers::detail
