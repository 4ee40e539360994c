# Deployment values and built-in keys of the engine
# (engine/runtime/settings/settings.h). Each is a cache setting with a default
# of our own, compiled into zelto_engine_internal as ZELTO_BUILT_IN_<NAME>; at
# run time the environment variable of the same name overrides it.
#
# The default hosts sit under the reserved ".example" domain: a build that was
# not given real deployment values never reaches anybody's server. Keys are 32
# bytes written as 64 hexadecimal digits; the defaults are random values of
# our own (openssl rand -hex 32).
#
# May be included anywhere in the top-level CMakeLists: the definitions are
# added once the whole directory has been read.
include_guard(GLOBAL)

set(ZELTO_WEB_SERVICE_HOST "ws.zelto.example" CACHE STRING
    "Web-service endpoint host, dual stack")
set(ZELTO_WEB_SERVICE_HOST_IPV4 "ws-v4.zelto.example" CACHE STRING
    "Web-service endpoint host, IPv4 only")
set(ZELTO_WEB_SERVICE_HOST_IPV6 "ws-v6.zelto.example" CACHE STRING
    "Web-service endpoint host, IPv6 only")
set(ZELTO_WEB_SERVICE_URL "" CACHE STRING
    "Web-service base URL replacing the three endpoints (empty: none)")
set(ZELTO_INFRA_CHECK_HOST "status.zelto.example" CACHE STRING
    "Host of the infrastructure-status check")
set(ZELTO_INFRA_CHECK_URL "" CACHE STRING
    "Infrastructure-status URL replacing https://<infra-check host>/check.json (empty: none)")
set(ZELTO_PROBE_HOST_IPV4 "probe-v4.zelto.example" CACHE STRING
    "Measurement host answering over IPv4 only")
set(ZELTO_PROBE_HOST_IPV6 "probe-v6.zelto.example" CACHE STRING
    "Measurement host answering over IPv6 only")
# The local route probe connects a datagram socket to a public name server of
# each family (nothing is sent); tests point them at loopback.
set(ZELTO_ROUTE_PROBE_IPV4 "9.9.9.9" CACHE STRING
    "Public IPv4 name-server address the local route probe connects to")
set(ZELTO_ROUTE_PROBE_IPV6 "2620:fe::fe" CACHE STRING
    "Public IPv6 name-server address the local route probe connects to")
set(ZELTO_ROUTE_PROBE_PORT "53" CACHE STRING "Port of the local route probe")
set(ZELTO_DNS_SERVERS "" CACHE STRING
    "Resolver name servers, \"address:port\" separated by commas (empty: the system's)")
set(ZELTO_EXTRA_CA_FILE "" CACHE STRING
    "PEM file trusted by TLS besides the system store (empty: none)")
# The desktop program derives the same key as the SHA-256 of its key text
# (ZELTO_GUI_ENVELOPE_KEY_TEXT, apps/qt/app-zelto-gui): this default is the
# digest of that setting's default.
set(ZELTO_ENVELOPE_KEY "7152f45898cb7293198876cc5613334a938aa8ae841092f07852fa407b093273"
    CACHE STRING "Payload envelope key, key id 40 (64 hexadecimal digits)")
set(ZELTO_DATABASE_KEY "3297ef429055aff0d85401c126f79f5eca5faa9890bc59bb3d1e511a50ce4909"
    CACHE STRING "Database key (64 hexadecimal digits)")
# A build folder configured before the key was shared still caches the
# earlier default; move it to the shared one.
if(ZELTO_ENVELOPE_KEY STREQUAL "faf6f8ae0c3874c22769e6f6b82b81af9d53b0c2f295e26fb512b1a3b758a4ff")
  set_property(CACHE ZELTO_ENVELOPE_KEY PROPERTY VALUE
               "7152f45898cb7293198876cc5613334a938aa8ae841092f07852fa407b093273")
endif()
mark_as_advanced(ZELTO_ENVELOPE_KEY ZELTO_DATABASE_KEY)

# Checked here so that a bad key fails the configuration, not the first run.
# The message names the setting, never its value.
foreach(key IN ITEMS ZELTO_ENVELOPE_KEY ZELTO_DATABASE_KEY)
  string(LENGTH "${${key}}" key_length)
  if(NOT key_length EQUAL 64 OR NOT "${${key}}" MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "${key} must be 64 hexadecimal digits")
  endif()
endforeach()

set(ZELTO_SETTING_NAMES
    WEB_SERVICE_HOST WEB_SERVICE_HOST_IPV4 WEB_SERVICE_HOST_IPV6 WEB_SERVICE_URL
    INFRA_CHECK_HOST INFRA_CHECK_URL PROBE_HOST_IPV4 PROBE_HOST_IPV6 ROUTE_PROBE_IPV4 ROUTE_PROBE_IPV6
    ROUTE_PROBE_PORT DNS_SERVERS EXTRA_CA_FILE ENVELOPE_KEY DATABASE_KEY)

function(zelto_apply_settings)
  if(NOT TARGET zelto_engine_internal)
    message(FATAL_ERROR "cmake/settings.cmake: no zelto_engine_internal target")
  endif()
  set(definitions ZELTO_SETTINGS_FROM_CMAKE=1)
  foreach(name IN LISTS ZELTO_SETTING_NAMES)
    list(APPEND definitions "ZELTO_BUILT_IN_${name}=\"${ZELTO_${name}}\"")
  endforeach()
  # Only the settings source reads them, so changing a setting recompiles one
  # file instead of the whole engine.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/runtime/settings/settings.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/engine
    PROPERTIES COMPILE_DEFINITIONS "${definitions}")
endfunction()

cmake_language(DEFER CALL zelto_apply_settings)
