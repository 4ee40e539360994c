// The scrambled form of the token file, the stored credential and the key
// text: its byte layout, checksum, compression, and every way to fail.
#include "app/auth/string_scrambler.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSet>
#include <QtGlobal>

#include "apps/support/qt_warnings.h"
#include "support/scoped_env.h"

namespace {

using zelto_gui_test::WarningCapture;

constexpr quint64 kKey = 0x0123456789ABCDEFull;
constexpr quint64 kOtherKey = 0xFEDCBA9876543210ull;

// "123456789" is the customary check input for CRC algorithms; a wrong polynomial, bit order or
// final inversion would give another value.
TEST(StringScrambler, TheCrcIsIso3309) {
    EXPECT_EQ(app::crc16("123456789"), 0x906E);
}

TEST(StringScrambler, AnEmptyTextScramblesToVersionFlagsRandomByteAndChecksum) {
    app::StringScrambler scrambler(kKey);
    const QString text = scrambler.scrambleText(QString());
    // The five bytes are one each for version, flags and random byte, then two for the checksum.
    // Base64 turns them into 8 characters, padding included.
    EXPECT_EQ(text.size(), 8);
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    ASSERT_EQ(bytes.size(), 5);
    EXPECT_EQ(bytes[0], 3);
    // Flag value 2 means checksummed but not compressed.
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(scrambler.unscrambleText(text), QString());
}

TEST(StringScrambler, TextsComeBackWhateverTheirFormAndRandomByte) {
    app::StringScrambler scrambler(kKey);
    // The text is 320 characters of one repeated pattern, so compression pays off. The others are
    // a token state and a text outside Latin-1, which tests the encoding.
    const QString repetitive = QString("token:#:").repeated(40);
    const QString texts[] = {QStringLiteral("T:#:1700000000000:#:300:#:30:#:abc"),
                             QStringLiteral("Île-de-France, 東京"), repetitive};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QSet<QString> outputs;
        // A single random byte can repeat, so the test asks for more than one distinct output in
        // 16, not for 16 different ones.
        for (int i = 0; i < 16; ++i) {
            const QString scrambled = scrambler.scrambleText(text);
            EXPECT_EQ(scrambler.unscrambleText(scrambled), text);
            outputs.insert(scrambled);
        }
        // The random first byte changes the whole chained body.
        EXPECT_GT(outputs.size(), 1);
    }
    const QByteArray compressed =
        QByteArray::fromBase64(scrambler.scrambleText(repetitive).toLatin1());
    EXPECT_EQ(compressed[1], 3);  // compressed and checksummed
    EXPECT_LT(compressed.size(), repetitive.size());
}

TEST(StringScrambler, DamagedOrForeignTextsUnscrambleToNothing) {
    app::StringScrambler scrambler(kKey);
    const QByteArray good =
        QByteArray::fromBase64(scrambler.scrambleText(QStringLiteral("secret")).toLatin1());

    QByteArray lastByteChanged = good;
    // One flipped bit at the end is enough for the checksum to disagree.
    lastByteChanged[lastByteChanged.size() - 1] =
        static_cast<char>(lastByteChanged[lastByteChanged.size() - 1] ^ 0x01);
    EXPECT_TRUE(scrambler.unscrambleBytes(lastByteChanged).isEmpty());
    // Two bytes cannot hold even the header and checksum, so the length has to be checked before
    // anything is read.
    EXPECT_TRUE(scrambler.unscrambleBytes(good.left(2)).isEmpty());
    EXPECT_TRUE(app::StringScrambler(kOtherKey).unscrambleBytes(good).isEmpty());

    // Capturing starts after the other failures, so the exact list below holds the version warning
    // alone.
    WarningCapture capture;
    QByteArray wrongVersion = good;
    wrongVersion[0] = 2;
    EXPECT_EQ(scrambler.unscrambleText(QString::fromLatin1(wrongVersion.toBase64())), QString());
    EXPECT_EQ(WarningCapture::lines(), QStringList{"Invalid version or not a cyphertext."});
}

TEST(StringScrambler, SecretsUseTheSecretKeySetting) {
    // The setting holds the key as a decimal number.
    zelto_test::ScopedEnv key("ZELTO_GUI_SECRET_SCRAMBLER_KEY", std::to_string(kKey));
    const QString scrambled = app::scrambleSecret(QStringLiteral("p@ss"));
    EXPECT_EQ(app::StringScrambler(kKey).unscrambleText(scrambled), "p@ss");
    EXPECT_EQ(app::unscrambleSecret(scrambled), "p@ss");
    // The key is read again at each call, so the new value applies at once and the old secret no
    // longer opens.
    zelto_test::ScopedEnv other("ZELTO_GUI_SECRET_SCRAMBLER_KEY", std::to_string(kOtherKey));
    EXPECT_EQ(app::unscrambleSecret(scrambled), QString());
}

}  // namespace
