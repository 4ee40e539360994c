// app::StringScrambler: the reversible scrambled form in which the program
// keeps short texts on disk (the token file, the stored credential, the
// envelope's key text). A keyed byte chain, not a cipher:
//
//   byte 0      version, always 3
//   byte 1      flags: 1 payload compressed (qCompress, level 9),
//               2 CRC-16 present, 4 SHA-1 present
//   bytes 2...  chained body: random byte, integrity block (CRC-16 big-endian,
//               or SHA-1), payload; each byte XOR key byte (i mod 8) XOR the
//               previous chained byte
//
// Texts travel as standard Base64 of that. Compression is used only when it
// makes the payload shorter; the checksum covers the payload as stored. Every
// failure to unscramble (too short, wrong version, integrity mismatch, bad
// compressed data) gives an empty result.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class QRandomGenerator;

namespace app {

class StringScrambler {
public:
    explicit StringScrambler(quint64 key);
    StringScrambler(const StringScrambler&) = delete;
    StringScrambler& operator=(const StringScrambler&) = delete;
    ~StringScrambler();

    QByteArray scrambleBytes(const QByteArray& plain);
    QByteArray unscrambleBytes(const QByteArray& scrambled) const;
    // UTF-8 through scrambleBytes, then Base64.
    QString scrambleText(const QString& text);
    // Base64 (Latin-1, characters outside the alphabet skipped) through
    // unscrambleBytes, read as UTF-8.
    QString unscrambleText(const QString& text) const;

private:
    std::array<quint8, 8> keyBytes_;
    std::unique_ptr<QRandomGenerator> random_;
};

// The token file's scrambler (the token key), one per process.
StringScrambler& tokenScrambler();

// Each builds a scrambler with the secret key, converts one text and drops it.
QString scrambleSecret(const QString& text);
QString unscrambleSecret(const QString& text);

// The ISO 3309 (X.25) CRC-16 that guards the payload.
quint16 crc16(const QByteArray& bytes);

}  // namespace app
