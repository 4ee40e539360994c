/*
 * Turns short byte strings and texts into a keyed, chained form and back. Writing goes plain
 * bytes, optional compression, CRC-16, random lead byte, XOR chain, then the two clear header
 * bytes; reading undoes these steps in reverse. The text functions wrap the byte functions in
 * UTF-8 and Base64. Both directions must agree on the order of steps and on the key, otherwise the
 * integrity check fails and the result is empty.
 */
#include "app/auth/string_scrambler.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtDebug>

#include "app/stores/built_in_settings.h"

namespace app {
namespace {

constexpr char kVersion = 3;
constexpr quint8 kCompressed = 0x01;
constexpr quint8 kChecksum = 0x02;
constexpr quint8 kHash = 0x04;

}  // namespace

quint16 crc16(const QByteArray& bytes) {
    return qChecksum(bytes);
}

// Takes the key lowest byte first: 0x0102030405060708 gives keyBytes_[0] = 0x08 and keyBytes_[7] =
// 0x01. Changing this order makes text that is already stored unreadable.
StringScrambler::StringScrambler(quint64 key) {
    for (std::size_t i = 0; i < keyBytes_.size(); ++i) {
        keyBytes_[i] = static_cast<quint8>(key >> (8 * i));
    }
    // A random first byte makes equal texts scramble differently; it hides
    // nothing, so a time seed is enough.
    const auto seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xFFFF);
    random_ = std::make_unique<QRandomGenerator>(seed);
}

StringScrambler::~StringScrambler() = default;

// Not const, because each call draws a byte from random_. Empty input still gives five bytes:
// version, flags, random byte and a two-byte CRC.
QByteArray StringScrambler::scrambleBytes(const QByteArray& plain) {
    QByteArray payload = plain;
    quint8 flags = 0;
    const QByteArray compressed = qCompress(payload, 9);
    if (compressed.size() < payload.size()) {
        payload = compressed;
        flags |= kCompressed;
    }
    // Taken after the compression choice, so the reader can check the payload before it tries to
    // decompress it.
    const quint16 crc = crc16(payload);
    flags |= kChecksum;

    QByteArray body;
    body.reserve(3 + payload.size());
    body.append(static_cast<char>(random_->generate() & 0xFF));
    body.append(static_cast<char>(crc >> 8));
    body.append(static_cast<char>(crc & 0xFF));
    body.append(payload);

    // Each output byte feeds into the next one, so the random first byte changes the whole body
    // and not just its own position.
    quint8 previous = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto chained =
            static_cast<quint8>(static_cast<quint8>(body[i]) ^ keyBytes_[i % 8] ^ previous);
        body[i] = static_cast<char>(chained);
        previous = chained;
    }

    QByteArray out;
    out.reserve(2 + body.size());
    out.append(kVersion);
    out.append(static_cast<char>(flags));
    out.append(body);
    return out;
}

QByteArray StringScrambler::unscrambleBytes(const QByteArray& scrambled) const {
    if (scrambled.size() < 3) {
        return {};
    }
    if (scrambled[0] != kVersion) {
        qWarning() << "Invalid version or not a cyphertext.";
        return {};
    }
    const auto flags = static_cast<quint8>(scrambled[1]);
    QByteArray body = scrambled.mid(2);
    // Here previous is the byte as it was read, before decoding, which matches the chained value
    // the writer carried forward.
    quint8 previous = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto chained = static_cast<quint8>(body[i]);
        body[i] = static_cast<char>(chained ^ previous ^ keyBytes_[i % 8]);
        previous = chained;
    }
    body.remove(0, 1);  // the random byte

    if ((flags & kChecksum) != 0) {
        if (body.size() < 2) {
            return {};
        }
        const quint16 stored = static_cast<quint16>((static_cast<quint8>(body[0]) << 8) |
                                                    static_cast<quint8>(body[1]));
        body.remove(0, 2);
        if (stored != crc16(body)) {
            return {};
        }
    } else if ((flags & kHash) != 0) {
        if (body.size() < 20) {
            return {};
        }
        const QByteArray stored = body.left(20);
        body.remove(0, 20);
        if (stored != QCryptographicHash::hash(body, QCryptographicHash::Sha1)) {
            return {};
        }
    }
    // qUncompress returns an empty array for damaged data, so this failure looks like the others
    // to the caller.
    if ((flags & kCompressed) != 0) {
        body = qUncompress(body);
    }
    return body;
}

QString StringScrambler::scrambleText(const QString& text) {
    return QString::fromLatin1(scrambleBytes(text.toUtf8()).toBase64());
}

QString StringScrambler::unscrambleText(const QString& text) const {
    return QString::fromUtf8(unscrambleBytes(QByteArray::fromBase64(text.toLatin1())));
}

// Built on first use and kept until the process ends, so its random sequence runs on from one
// write to the next.
StringScrambler& tokenScrambler() {
    static StringScrambler scrambler(built_in::tokenScramblerKey());
    return scrambler;
}

QString scrambleSecret(const QString& text) {
    return StringScrambler(built_in::secretScramblerKey()).scrambleText(text);
}

QString unscrambleSecret(const QString& text) {
    return StringScrambler(built_in::secretScramblerKey()).unscrambleText(text);
}

}  // namespace app
