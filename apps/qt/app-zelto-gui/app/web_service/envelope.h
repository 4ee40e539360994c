// The program's payload envelope, one compact JSON object:
//
//   {"keyId":40,"data":"<Base64 of the AES-256-CBC ciphertext>","iv":"<16 characters>"}
//
// members in that order. The key is the SHA-256 of the key text of key id 40
// (built_in_settings.h), kept scrambled in the key table and unscrambled at
// each use; the IV's 16 characters, drawn from letters and digits, are its
// bytes; PKCS#7 padding. A reply is read from its "iv" and "data" only.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace app::envelope {

inline constexpr int kKeyId = 40;

// Key id -> key text, scrambled with scrambleSecret.
using PayloadKeyTable = QMap<int, QString>;
// The table of this build: key id 40 and the key text setting.
PayloadKeyTable makePayloadKeyTable();

// `length` characters of [a-zA-Z0-9] from the system's random source.
QString randomText(int length);
QString randomIv();  // randomText(16)

// Base64 of the ciphertext of the UTF-8 `json`; empty for an empty text.
QString encryptPayload(const PayloadKeyTable& keys, const QString& json, const QString& iv);
// The plaintext of `data`, trimmed and without trailing characters outside
// U+0020..U+007F; empty for an empty or undecipherable text.
QString decryptPayload(const PayloadKeyTable& keys, const QString& data, const QString& iv);
// The envelope's bytes.
QByteArray buildEnvelope(int keyId, const QString& data, const QString& iv);

// `json` (an object's text) with the member "token" added last, its value a
// JSON string (escaped).
QString addToken(const QString& json, const QString& token);

// The service's URL: the ZELTO_WEB_SERVICE_URL base when set, else
// "https://" + the host of the default stack (4 IPv4 only, 6 IPv6 only,
// anything else dual stack) + "/ruvoV2"; then "/" + the service.
QString serviceUrl(int ipDefaultStack, const QString& service);

}  // namespace app::envelope
