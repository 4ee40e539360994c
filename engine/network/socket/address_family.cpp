/*
 * Translates address families and errno values between the engine's numbering and the platform's,
 * and sets the process-wide SIGPIPE disposition. The two family mappings are not inverses for
 * unknown values: an unlisted engine family goes out as AF_INET6, while an unlisted native one
 * comes back as Any.
 */
#include "engine/network/socket/address_family.h"

#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace utils::network {

int native_family(AddressFamily family) {
    switch (family) {
        case AddressFamily::Any:
            return AF_UNSPEC;
        case AddressFamily::IPv4:
            return AF_INET;
        default:
            return AF_INET6;
    }
}

AddressFamily engine_family(int native) {
    switch (native) {
        case AF_INET:
            return AddressFamily::IPv4;
        case AF_INET6:
            return AddressFamily::IPv6;
        default:
            return AddressFamily::Any;
    }
}

}  // namespace utils::network

namespace network {

std::int32_t socket_error_code(int errno_value) {
    // Tested with an if because the two names may share one value, and duplicate case labels would
    // not compile.
    if (errno_value == EAGAIN || errno_value == EWOULDBLOCK) {
        return error_would_block;
    }
    switch (errno_value) {
        case EINPROGRESS:
            return error_in_progress;
        case EALREADY:
            return error_already;
        case EISCONN:
            return error_is_connected;
        default:
            return errno_value;
    }
}

void ignore_sigpipe() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace network
