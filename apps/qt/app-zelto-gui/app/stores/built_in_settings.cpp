/*
 * Answers each request for a deployment value from the environment, or else from the text compiled
 * in. read() makes that choice, and the text, key and port functions convert what it returns, so
 * both sources go through the same parsing. Nothing is cached, so a changed variable shows on the
 * next call. A malformed number falls back to another value without telling the caller.
 */
#include "app/stores/built_in_settings.h"

#include <cstdlib>
#include <string>

// The built-in values come from the program's CMakeLists as
// ZELTO_BUILT_IN_<NAME>; a build without them has none.
#ifndef ZELTO_GUI_SETTINGS_FROM_CMAKE
#define ZELTO_BUILT_IN_GUI_ENVELOPE_KEY_TEXT ""
// Numbers are given as text too, because a built-in value takes the same route through read() as
// an environment value.
#define ZELTO_BUILT_IN_GUI_TOKEN_SCRAMBLER_KEY "0"
#define ZELTO_BUILT_IN_GUI_SECRET_SCRAMBLER_KEY "0"
#define ZELTO_BUILT_IN_CONNECTIVITY_HOST ""
#define ZELTO_BUILT_IN_CONNECTIVITY_PORT "80"
#define ZELTO_BUILT_IN_CRASH_DSN ""
#define ZELTO_BUILT_IN_HIDDEN_KEYS ""
#define ZELTO_BUILT_IN_SITE_URL ""
#define ZELTO_BUILT_IN_MAP_TILE_URL ""
#define ZELTO_BUILT_IN_MAP_ATTRIBUTION ""
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST ""
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV4 ""
#define ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV6 ""
#define ZELTO_BUILT_IN_WEB_SERVICE_URL ""
#define ZELTO_BUILT_IN_EXTRA_CA_FILE ""
#define ZELTO_BUILT_IN_SHARE_DIALOG_URL ""
#define ZELTO_BUILT_IN_SHARE_APP_ID ""
#define ZELTO_BUILT_IN_SHARE_CLOSE_URL ""
#define ZELTO_BUILT_IN_SOCIAL_FB_URL ""
#define ZELTO_BUILT_IN_SOCIAL_TW_URL ""
#define ZELTO_BUILT_IN_SOCIAL_YT_URL ""
#endif

namespace app::built_in {
namespace {

// Returns a copy, so a later change of the environment does not touch a value already handed out.
QByteArray read(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') {
        return QByteArray(builtIn);
    }
    return QByteArray(value);
}

QString readText(const char* name, const char* builtIn) {
    return QString::fromUtf8(read(name, builtIn));
}

// Accepts decimal digits alone: "0x1F", a negative number or one beyond 64 bits gives the built-in
// key. The fallback parses builtIn directly, since read() would return the same bad text again.
quint64 readKey(const char* name, const char* builtIn) {
    bool ok = false;
    const quint64 value = read(name, builtIn).toULongLong(&ok, 10);
    return ok ? value : QByteArray(builtIn).toULongLong();
}

}  // namespace

// Handed out as raw bytes, because decoding to QString would replace bytes that are not valid
// UTF-8 and so change the key text.
QByteArray envelopeKeyText() {
    return read("ZELTO_GUI_ENVELOPE_KEY_TEXT", ZELTO_BUILT_IN_GUI_ENVELOPE_KEY_TEXT);
}

quint64 tokenScramblerKey() {
    return readKey("ZELTO_GUI_TOKEN_SCRAMBLER_KEY", ZELTO_BUILT_IN_GUI_TOKEN_SCRAMBLER_KEY);
}

quint64 secretScramblerKey() {
    return readKey("ZELTO_GUI_SECRET_SCRAMBLER_KEY", ZELTO_BUILT_IN_GUI_SECRET_SCRAMBLER_KEY);
}

QString connectivityHost() {
    return readText("ZELTO_CONNECTIVITY_HOST", ZELTO_BUILT_IN_CONNECTIVITY_HOST);
}

quint16 connectivityPort() {
    bool ok = false;
    // Parsed into a type wider than the result so that the range test works: 70000 is refused and
    // gives 80, whereas a cast to quint16 first would turn it into 4464. A bad variable leads to
    // 80, not to the built-in port.
    const uint port = read("ZELTO_CONNECTIVITY_PORT", ZELTO_BUILT_IN_CONNECTIVITY_PORT).toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 80;
}

QString crashDsn() {
    return readText("ZELTO_CRASH_DSN", ZELTO_BUILT_IN_CRASH_DSN);
}

QStringList hiddenKeySequence() {
    QStringList keys;
    // Splits by UTF-16 unit: "ab1" gives "a", "b", "1". A character outside the basic plane would
    // take two entries.
    for (const QChar key : readText("ZELTO_HIDDEN_KEYS", ZELTO_BUILT_IN_HIDDEN_KEYS)) {
        keys.append(QString(key));
    }
    return keys;
}

// Passed on as given: no slash is trimmed or added, so the setting itself has to have the expected
// form.
QString siteUrl() {
    return readText("ZELTO_SITE_URL", ZELTO_BUILT_IN_SITE_URL);
}

QString shareDialogUrl() {
    return readText("ZELTO_SHARE_DIALOG_URL", ZELTO_BUILT_IN_SHARE_DIALOG_URL);
}

QString shareAppId() {
    return readText("ZELTO_SHARE_APP_ID", ZELTO_BUILT_IN_SHARE_APP_ID);
}

QString shareCloseUrl() {
    return readText("ZELTO_SHARE_CLOSE_URL", ZELTO_BUILT_IN_SHARE_CLOSE_URL);
}

QString socialFacebookUrl() {
    return readText("ZELTO_SOCIAL_FB_URL", ZELTO_BUILT_IN_SOCIAL_FB_URL);
}

QString socialTwitterUrl() {
    return readText("ZELTO_SOCIAL_TW_URL", ZELTO_BUILT_IN_SOCIAL_TW_URL);
}

QString socialYoutubeUrl() {
    return readText("ZELTO_SOCIAL_YT_URL", ZELTO_BUILT_IN_SOCIAL_YT_URL);
}

QString mapTileUrl() {
    return readText("ZELTO_MAP_TILE_URL", ZELTO_BUILT_IN_MAP_TILE_URL);
}

QString mapAttribution() {
    return readText("ZELTO_MAP_ATTRIBUTION", ZELTO_BUILT_IN_MAP_ATTRIBUTION);
}

QString webServiceHost() {
    return readText("ZELTO_WEB_SERVICE_HOST", ZELTO_BUILT_IN_WEB_SERVICE_HOST);
}

// Looked up on its own: without a value it stays empty and does not fall back to webServiceHost().
QString webServiceHostIpv4() {
    return readText("ZELTO_WEB_SERVICE_HOST_IPV4", ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV4);
}

QString webServiceHostIpv6() {
    return readText("ZELTO_WEB_SERVICE_HOST_IPV6", ZELTO_BUILT_IN_WEB_SERVICE_HOST_IPV6);
}

// Turns an empty text into nullopt, so callers can tell "no override" from an address. An empty
// variable cannot switch off a built-in URL, because read() takes it as unset.
std::optional<QString> webServiceUrl() {
    QString url = readText("ZELTO_WEB_SERVICE_URL", ZELTO_BUILT_IN_WEB_SERVICE_URL);
    if (url.isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QString extraCaFile() {
    return readText("ZELTO_EXTRA_CA_FILE", ZELTO_BUILT_IN_EXTRA_CA_FILE);
}

}  // namespace app::built_in
