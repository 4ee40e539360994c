// Deployment values and built-in keys: the one place that names the hosts the
// engine talks to and the keys it holds. Each setting has a built-in value
// chosen at build time (the CMake cache setting ZELTO_<NAME>, see
// cmake/settings.cmake) and is overridden at run time by the environment
// variable of the same name; an empty variable counts as unset. Every call
// reads the environment afresh.
//
// Keys are 32 bytes written as 64 hexadecimal digits. They have no text form
// once read (utils::Key256), and no log line or error text shows them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/utils/key256.h"

namespace settings {

// Web-service endpoints, all serving the same service.
std::string web_service_host();       // ZELTO_WEB_SERVICE_HOST, dual stack
std::string web_service_host_ipv4();  // ZELTO_WEB_SERVICE_HOST_IPV4, IPv4 only
std::string web_service_host_ipv6();  // ZELTO_WEB_SERVICE_HOST_IPV6, IPv6 only

// ZELTO_WEB_SERVICE_URL: a base URL that replaces the built-in endpoints for
// every address family; none unless set.
std::optional<std::string> web_service_url();

// ZELTO_INFRA_CHECK_HOST: the host of the infrastructure-status check.
std::string infra_check_host();
// ZELTO_INFRA_CHECK_URL: a whole status URL replacing
// "https://<infra-check host>/check.json" (a local peer needs its port); none
// unless set.
std::optional<std::string> infra_check_url();

// Measurement hosts that answer over one address family only, probed by the
// network-information request.
std::string probe_host_ipv4();  // ZELTO_PROBE_HOST_IPV4
std::string probe_host_ipv6();  // ZELTO_PROBE_HOST_IPV6

// The public name-server addresses (one per family, numeric) and the port that
// the local route probe connects a datagram socket to. Nothing is sent there:
// connecting only makes the system pick the route and source address.
std::string route_probe_ipv4();  // ZELTO_ROUTE_PROBE_IPV4
std::string route_probe_ipv6();  // ZELTO_ROUTE_PROBE_IPV6
// ZELTO_ROUTE_PROBE_PORT; none when the text is not a port number (1-65535).
std::optional<std::uint16_t> route_probe_port();

// ZELTO_DNS_SERVERS: name servers for the resolver as "address:port" entries
// separated by commas (IPv6 as "[address]:port"); empty: the system's own.
std::string dns_servers();

// ZELTO_EXTRA_CA_FILE: a PEM file whose certificates TLS trusts in addition
// to the system store; empty: none.
std::string extra_ca_file();

// ZELTO_ENVELOPE_KEY: the payload envelope key, key id 40 at the web service.
std::expected<utils::Key256, std::string> envelope_key();
// ZELTO_DATABASE_KEY: the key of the encrypting database file layer.
std::expected<utils::Key256, std::string> database_key();

// The value of the environment variable `name` when set and not empty, else
// `built_in`.
std::string read_setting(std::string_view name, std::string_view built_in);

// read_setting's value as a key. Error (naming the setting, never its value):
// "<name> is not 64 hexadecimal digits".
std::expected<utils::Key256, std::string> read_key_setting(std::string_view name,
                                                           std::string_view built_in);

}  // namespace settings
