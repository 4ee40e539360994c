// The program's deployment values and built-in secrets: the one place that
// names them. Each has a value chosen at build time (the CMake cache setting
// ZELTO_<NAME>, apps/qt/app-zelto-gui/CMakeLists.txt) and is overridden at
// run time by the environment variable of the same name; an empty variable
// counts as unset. Every call reads the environment afresh. No log line shows
// a secret.
//
// The web-service hosts, base URL and extra trust are the engine's settings
// of the same names, read the same way, so both callers reach one service.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace app::built_in {

// ZELTO_GUI_ENVELOPE_KEY_TEXT: the key text of key id 40; the envelope key is
// its SHA-256, equal to the engine's ZELTO_ENVELOPE_KEY.
QByteArray envelopeKeyText();
// ZELTO_GUI_TOKEN_SCRAMBLER_KEY and ZELTO_GUI_SECRET_SCRAMBLER_KEY: the two
// scrambler keys (token file; stored credential and key text). A value that
// is not a decimal 64-bit number reads as the built-in one.
quint64 tokenScramblerKey();
quint64 secretScramblerKey();

// ZELTO_CONNECTIVITY_HOST and ZELTO_CONNECTIVITY_PORT (80 unless a port
// number 1-65535 is given): the host of the connectivity check.
QString connectivityHost();
quint16 connectivityPort();

// ZELTO_CRASH_DSN: the crash-reporting DSN (reports stay local).
QString crashDsn();
// ZELTO_HIDDEN_KEYS: the nine one-character texts of the hidden key sequence.
QStringList hiddenKeySequence();
// ZELTO_SITE_URL: the maker's web site ("https://host", no trailing slash),
// whose pages the program shows in its web views.
QString siteUrl();
// ZELTO_MAP_TILE_URL: scheme and host of the map tile service (no trailing
// slash); the maps add the tile path. ZELTO_MAP_ATTRIBUTION: the tile data's
// attribution shown under a map.
QString mapTileUrl();
QString mapAttribution();

// The first social network's share dialog, as the result's share tab opens
// it: ZELTO_SHARE_DIALOG_URL (the dialog's address, path "/dialog/share"),
// ZELTO_SHARE_APP_ID (the application id the network issued) and
// ZELTO_SHARE_CLOSE_URL (the page that closes the pop-up after sharing).
QString shareDialogUrl();
QString shareAppId();
QString shareCloseUrl();

// The maker's own pages that the about page's three buttons open in the
// system's browser: ZELTO_SOCIAL_FB_URL, ZELTO_SOCIAL_TW_URL (the two social
// networks) and ZELTO_SOCIAL_YT_URL (the video channel).
QString socialFacebookUrl();
QString socialTwitterUrl();
QString socialYoutubeUrl();

// The engine's settings.
QString webServiceHost();      // ZELTO_WEB_SERVICE_HOST, dual stack
QString webServiceHostIpv4();  // ZELTO_WEB_SERVICE_HOST_IPV4
QString webServiceHostIpv6();  // ZELTO_WEB_SERVICE_HOST_IPV6
// ZELTO_WEB_SERVICE_URL: a base URL (with its path, "https://host:port/ruvoV2")
// replacing the three hosts; none unless set.
std::optional<QString> webServiceUrl();
// ZELTO_EXTRA_CA_FILE: a PEM file trusted besides the system store; empty: none.
QString extraCaFile();

}  // namespace app::built_in
