/*
 * Resolves each setting at the moment it is asked for, with nothing cached here. The named
 * accessors pair an environment variable with its compiled-in macro and hand both to read_setting.
 * Most return the text unchecked, so an empty string reaches the caller as it is, while the two
 * URL accessors turn it into nullopt. Keys and the port are parsed as well, and a malformed
 * override there gives an error or nullopt instead of falling back to the built-in value.
 */
#include "engine/runtime/settings/settings.h"

#include <charconv>
#include <cstdlib>

// The built-in values come from cmake/settings.cmake as ZELTO_BUILT_IN_<NAME>.
// A build that does not include it has none: every setting is then empty
// unless the environment gives it.
#ifndef ZELTO_SETTINGS_FROM_CMAKE
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST ""
// A new setting needs its macro in this list too, or a build without the CMake values stops
// compiling at its accessor.
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV4 ""
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV6 ""
#define ZELTO_BUILT_IN_WEB_SERVICE_URL ""
#define ZELTO_BUILT_IN_INFRA_CHECK_HOST ""
#define ZELTO_BUILT_IN_INFRA_CHECK_URL ""
#define ZELTO_BUILT_IN_PROBE_HOST_IPV4 ""
#define ZELTO_BUILT_IN_PROBE_HOST_IPV6 ""
#define ZELTO_BUILT_IN_ROUTE_PROBE_IPV4 ""
#define ZELTO_BUILT_IN_ROUTE_PROBE_IPV6 ""
#define ZELTO_BUILT_IN_ROUTE_PROBE_PORT ""
#define ZELTO_BUILT_IN_DNS_SERVERS ""
#define ZELTO_BUILT_IN_EXTRA_CA_FILE ""
#define ZELTO_BUILT_IN_ENVELOPE_KEY ""
#define ZELTO_BUILT_IN_DATABASE_KEY ""
#endif

namespace settings {

std::string read_setting(std::string_view name, std::string_view built_in) {
    // The name is copied because getenv needs a terminating NUL, which a string_view does not
    // promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || value[0] == '\0') {
        return std::string(built_in);
    }
    // Returned as a copy, since getenv's pointer may go stale once the environment changes.
    return value;
}

std::expected<utils::Key256, std::string> read_key_setting(std::string_view name,
                                                           std::string_view built_in) {
    // The fallback is decided before parsing: a variable that is set but malformed ends in the
    // error below, even when the built-in key is good.
    if (auto key = utils::Key256::from_hex(read_setting(name, built_in))) {
        return *key;
    }
    return std::unexpected(std::string(name) + " is not 64 hexadecimal digits");
}

std::string web_service_host() {
    return read_setting("ZELTO_WEB_SERVICE_HOST", ZELTO_BUILT_IN_WEB_SERVICE_HOST);
}

std::string web_service_host_ipv4() {
    return read_setting("ZELTO_WEB_SERVICE_HOST_IPV4", ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV4);
}

std::string web_service_host_ipv6() {
    return read_setting("ZELTO_WEB_SERVICE_HOST_IPV6", ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV6);
}

std::optional<std::string> web_service_url() {
    std::string url = read_setting("ZELTO_WEB_SERVICE_URL", ZELTO_BUILT_IN_WEB_SERVICE_URL);
    if (url.empty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> infra_check_url() {
    std::string url = read_setting("ZELTO_INFRA_CHECK_URL", ZELTO_BUILT_IN_INFRA_CHECK_URL);
    if (url.empty()) {
        return std::nullopt;
    }
    return url;
}

std::string infra_check_host() {
    return read_setting("ZELTO_INFRA_CHECK_HOST", ZELTO_BUILT_IN_INFRA_CHECK_HOST);
}

std::string probe_host_ipv4() {
    return read_setting("ZELTO_PROBE_HOST_IPV4", ZELTO_BUILT_IN_PROBE_HOST_IPV4);
}

std::string probe_host_ipv6() {
    return read_setting("ZELTO_PROBE_HOST_IPV6", ZELTO_BUILT_IN_PROBE_HOST_IPV6);
}

std::string route_probe_ipv4() {
    return read_setting("ZELTO_ROUTE_PROBE_IPV4", ZELTO_BUILT_IN_ROUTE_PROBE_IPV4);
}

std::string route_probe_ipv6() {
    return read_setting("ZELTO_ROUTE_PROBE_IPV6", ZELTO_BUILT_IN_ROUTE_PROBE_IPV6);
}

std::optional<std::uint16_t> route_probe_port() {
    const std::string text =
        read_setting("ZELTO_ROUTE_PROBE_PORT", ZELTO_BUILT_IN_ROUTE_PROBE_PORT);
    unsigned value = 0;
    // from_chars takes no leading space or sign and stops at the first non-digit, so the whole
    // text must be consumed: "443" passes, "443x" stops early and "70000" parses but is over the
    // range. Empty text and overflow come back in error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::string dns_servers() {
    return read_setting("ZELTO_DNS_SERVERS", ZELTO_BUILT_IN_DNS_SERVERS);
}

std::string extra_ca_file() {
    return read_setting("ZELTO_EXTRA_CA_FILE", ZELTO_BUILT_IN_EXTRA_CA_FILE);
}

// The digits are parsed anew on each call, so two calls can differ if the environment changed in
// between.
std::expected<utils::Key256, std::string> envelope_key() {
    return read_key_setting("ZELTO_ENVELOPE_KEY", ZELTO_BUILT_IN_ENVELOPE_KEY);
}

std::expected<utils::Key256, std::string> database_key() {
    return read_key_setting("ZELTO_DATABASE_KEY", ZELTO_BUILT_IN_DATABASE_KEY);
}

}  // namespace settings
