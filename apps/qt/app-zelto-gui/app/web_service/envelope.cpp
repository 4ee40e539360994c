/*
 * Encrypts and decrypts the JSON texts exchanged with the web service and builds the wrapper and
 * the address for them. Both directions run through crypt with the key from keyOf, and a failure
 * comes back as empty text, not as an error. The IV given to encryptPayload must also go into
 * buildEnvelope, because decryption needs the same one. The key table is passed in on each call;
 * nothing is held here.
 */
#include "app/web_service/envelope.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <memory>

#include "app/auth/string_scrambler.h"
#include "app/stores/built_in_settings.h"

namespace app::envelope {
namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// One less for the terminating NUL: 26 + 26 + 10 = 62 characters, so bounded() draws indexes 0 to
// 61.
constexpr int kAlphabetSize = sizeof(kAlphabet) - 1;

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Hashing brings a key text of whatever length to the 32 bytes AES-256 takes. toLocal8Bit mirrors
// fromLocal8Bit in makePayloadKeyTable; changing one alone could change the key.
QByteArray keyOf(const PayloadKeyTable& keys) {
    return QCryptographicHash::hash(unscrambleSecret(keys.value(kKeyId)).toLocal8Bit(),
                                    QCryptographicHash::Sha256);
}

// AES-256-CBC with PKCS#7 padding; empty on any failure.
QByteArray crypt(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in) {
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter array would be
    // read past its end.
    if (key.size() != 32 || iv.size() != 16) {
        return {};
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.constData()),
                                      reinterpret_cast<const unsigned char*>(iv.constData()),
                                      encrypt ? 1 : 0) != 1) {
        return {};
    }
    // Padding adds 1 to 16 bytes, so 16 bytes of input become 32 of ciphertext; the extra 32 leave
    // room for that.
    QByteArray out(in.size() + 32, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* output = reinterpret_cast<unsigned char*>(out.data());
    // The final call appends the last block behind the `written` bytes. When decrypting it also
    // fails on malformed padding, which is how a wrong key usually shows.
    if (EVP_CipherUpdate(context.get(), output, &written,
                         reinterpret_cast<const unsigned char*>(in.constData()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output + written, &last) != 1) {
        return {};
    }
    out.resize(written + last);
    return out;
}

}  // namespace

PayloadKeyTable makePayloadKeyTable() {
    return {{kKeyId, scrambleSecret(QString::fromLocal8Bit(built_in::envelopeKeyText()))}};
}

QString randomText(int length) {
    QString text;
    text.reserve(length);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        text.append(QLatin1Char(kAlphabet[random->bounded(kAlphabetSize)]));
    }
    return text;
}

QString randomIv() {
    return randomText(16);
}

QString encryptPayload(const PayloadKeyTable& keys, const QString& json, const QString& iv) {
    if (json.isEmpty()) {
        return {};
    }
    return QString::fromLatin1(crypt(true, keyOf(keys), iv.toLatin1(), json.toUtf8()).toBase64());
}

QString decryptPayload(const PayloadKeyTable& keys, const QString& data, const QString& iv) {
    if (data.isEmpty()) {
        return {};
    }
    const QByteArray plain =
        crypt(false, keyOf(keys), iv.toLatin1(), QByteArray::fromBase64(data.toLatin1()));
    QString text = QString::fromUtf8(plain).trimmed();
    // This cuts non-ASCII letters at the end as well: "abcé" becomes "abc". The text of a JSON
    // object ends in "}" and loses nothing.
    while (!text.isEmpty() && (text.back().unicode() < 0x20 || text.back().unicode() > 0x7F)) {
        text.chop(1);
    }
    return text;
}

QByteArray buildEnvelope(int keyId, const QString& data, const QString& iv) {
    // Written by hand: the members stand in this order, not sorted.
    const auto quoted = [](const QString& text) {
        // The text is serialised as a one-element array and the brackets are cut off: ["a"] leaves
        // "a" with its quotes and escapes.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    };
    return "{\"keyId\":" + QByteArray::number(keyId) + ",\"data\":" + quoted(data) +
           ",\"iv\":" + quoted(iv) + "}";
}

QString addToken(const QString& json, const QString& token) {
    const QByteArray quoted = QJsonDocument(QJsonArray{token}).toJson(QJsonDocument::Compact);
    QString text = json;
    // The closing brace must be the last character of `json`. {"a":1} loses it and gets a comma
    // before the token; {} shrinks to one character and gets none.
    text.chop(1);
    if (text.size() > 1) {
        text += QLatin1Char(',');
    }
    text += QStringLiteral("\"token\":") + QString::fromUtf8(quoted.mid(1, quoted.size() - 2)) +
            QLatin1Char('}');
    return text;
}

QString serviceUrl(int ipDefaultStack, const QString& service) {
    QString base;
    // A configured base is used as it stands apart from trailing slashes: neither the IP stack nor
    // "/ruvoV2" plays a part then.
    if (const auto url = built_in::webServiceUrl()) {
        base = *url;
        while (base.endsWith(QLatin1Char('/'))) {
            base.chop(1);
        }
    } else {
        QString host = built_in::webServiceHost();
        if (ipDefaultStack == 4) {
            host = built_in::webServiceHostIpv4();
        } else if (ipDefaultStack == 6) {
            host = built_in::webServiceHostIpv6();
        }
        base = QStringLiteral("https://") + host + QStringLiteral("/ruvoV2");
    }
    return base + QLatin1Char('/') + service;
}

}  // namespace app::envelope
