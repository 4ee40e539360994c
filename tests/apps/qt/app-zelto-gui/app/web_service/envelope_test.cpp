// The program's payload envelope: the token member, the cipher both ways,
// what is cut from a deciphered reply, the random texts and the host choice.
#include "app/web_service/envelope.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <string>

#include "apps/support/qt_printers.h"
#include "support/peers/app_service/app_service_peer.h"
#include "support/scoped_env.h"

namespace {

namespace envelope = app::envelope;

// An empty object must not gain a leading comma, and an empty token is still written as a member.
// The third case has a quote and a backslash in the token, which need escaping to keep the text
// valid JSON.
TEST(Envelope, TheTokenGoesLastAsAJsonString) {
    const struct {
        const char* json;
        const char* token;
        const char* expected;
    } cases[] = {
        {"{}", "abc", R"({"token":"abc"})"},
        {R"({"a":1})", "abc", R"({"a":1,"token":"abc"})"},
        {R"({"a":1})", R"(q"uo\te)", R"({"a":1,"token":"q\"uo\\te"})"},
        {"{}", "", R"({"token":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString text =
            envelope::addToken(QString::fromLatin1(c.json), QString::fromLatin1(c.token));
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
        // The text comparison fixes the exact bytes; parsing the text again shows that the escaped
        // token comes back as it was given.
        EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object().value("token").toString(),
                  QString::fromLatin1(c.token));
    }
}

TEST(Envelope, ReadsWithTheServicesKeyAndDiffersByIv) {
    const envelope::PayloadKeyTable keys = envelope::makePayloadKeyTable();
    // The ô takes two bytes in UTF-8, so the round trip also covers the conversion between text
    // and bytes.
    const QString json = QStringLiteral(R"({"token":"t","place":"Hôtel de Ville"})");
    const QString iv1 = envelope::randomIv();
    const QString iv2 = envelope::randomIv();
    ASSERT_NE(iv1, iv2);
    const QString data1 = envelope::encryptPayload(keys, json, iv1);
    const QString data2 = envelope::encryptPayload(keys, json, iv2);
    // Keys and plain text are the same in both calls, so only the IV can make the data differ.
    // Each text must be deciphered with the IV it was sealed with.
    EXPECT_NE(data1, data2);
    EXPECT_EQ(envelope::decryptPayload(keys, data1, iv1), json);
    EXPECT_EQ(envelope::decryptPayload(keys, data2, iv2), json);

    // The service (a reading of its own, with the engine's key setting)
    // opens what the program seals, members in the program's order.
    const QByteArray body = envelope::buildEnvelope(envelope::kKeyId, data1, iv1);
    // The order of members is part of what is checked. A QJsonObject would write its keys sorted,
    // with "data" ahead of "keyId", so building the envelope that way would fail here.
    EXPECT_TRUE(body.startsWith("{\"keyId\":40,\"data\":\"")) << body.toStdString();
    const auto opened = zelto_test::peers::app_envelope::open(body.toStdString());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(QString::fromStdString(*opened), json);

    // Empty text stays empty in both directions.
    EXPECT_EQ(envelope::encryptPayload(keys, QString(), iv1), QString());
    EXPECT_EQ(envelope::decryptPayload(keys, QString(), iv1), QString());
}

TEST(Envelope, ADecipheredReplyLosesWhiteSpaceAndTrailingControlBytes) {
    const envelope::PayloadKeyTable keys = envelope::makePayloadKeyTable();
    const QString iv = envelope::randomIv();
    // Each plain text is sealed and opened again, and "read" is what must be left. White space
    // goes at both ends, control characters go at the end, and a text of white space alone becomes
    // empty. The last case shows that the bytes of a letter outside ASCII survive the cutting.
    const struct {
        QString plain;
        QString read;
    } cases[] = {
        {QStringLiteral("  {\"a\":1}\r\n"), QStringLiteral("{\"a\":1}")},
        {QStringLiteral("{\"a\":1}") + QChar(0x01) + QChar(0x02), QStringLiteral("{\"a\":1}")},
        {QStringLiteral(" \n\t "), QString()},
        {QStringLiteral("{\"city\":\"Zürich\"}"), QStringLiteral("{\"city\":\"Zürich\"}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(envelope::decryptPayload(keys, envelope::encryptPayload(keys, c.plain, iv), iv),
                  c.read);
    }
    // Under another key text the data does not decipher.
    zelto_test::ScopedEnv other("ZELTO_GUI_ENVELOPE_KEY_TEXT", std::string("another text"));
    // The table in "keys" was made before the variable changed and still seals with the earlier
    // key text, while the table made in the next line picks up the new one. The check asks only
    // for a different result, since a wrong key may yield either nothing or garbage.
    const QString data = envelope::encryptPayload(keys, QStringLiteral("{\"a\":1}"), iv);
    EXPECT_NE(envelope::decryptPayload(envelope::makePayloadKeyTable(), data, iv), "{\"a\":1}");
}

TEST(Envelope, RandomTextsAreLettersAndDigitsOfTheLengthAsked) {
    const QRegularExpression alphabet(QStringLiteral("^[a-zA-Z0-9]*$"));
    QSet<QString> seen;
    // Length 0 must give an empty text, which the pattern admits because it ends in * rather than
    // +.
    for (const int length : {0, 1, 16, 64}) {
        const QString text = envelope::randomText(length);
        EXPECT_EQ(text.size(), length);
        EXPECT_TRUE(alphabet.match(text).hasMatch()) << text.toStdString();
    }
    for (int i = 0; i < 100; ++i) {
        seen.insert(envelope::randomIv());
    }
    // Drawn from the system's source: no two of a hundred alike.
    EXPECT_EQ(seen.size(), 100);
}

TEST(Envelope, TheDefaultStackChoosesTheHost) {
    // The full service address has to be absent first, because it takes precedence over the three
    // host variables, as the end of this test shows.
    zelto_test::ScopedEnv url("ZELTO_WEB_SERVICE_URL", std::nullopt);
    zelto_test::ScopedEnv dual("ZELTO_WEB_SERVICE_HOST", std::string("dual.test"));
    zelto_test::ScopedEnv v4("ZELTO_WEB_SERVICE_HOST_IPV4", std::string("v4.test"));
    zelto_test::ScopedEnv v6("ZELTO_WEB_SERVICE_HOST_IPV6", std::string("v6.test"));
    // Only 4 and 6 pick a host of their own; other values, such as 0 and 5 here, go to the
    // dual-stack host.
    const std::pair<int, const char*> cases[] = {
        {4, "https://v4.test/ruvoV2/hello"},
        {6, "https://v6.test/ruvoV2/hello"},
        {0, "https://dual.test/ruvoV2/hello"},
        {5, "https://dual.test/ruvoV2/hello"},
    };
    for (const auto& [stack, expected] : cases) {
        EXPECT_EQ(envelope::serviceUrl(stack, QStringLiteral("hello")), expected) << stack;
    }
    // The host variables are still set and the stack is 4, yet the base address wins. It already
    // contains the path and its closing slash, so just the method name is appended. This second
    // guard on the same variable is destroyed before the first, so the value from before the test
    // is what remains.
    zelto_test::ScopedEnv base("ZELTO_WEB_SERVICE_URL",
                               std::string("https://127.0.0.1:8443/ruvoV2/"));
    EXPECT_EQ(envelope::serviceUrl(4, QStringLiteral("hello")),
              "https://127.0.0.1:8443/ruvoV2/hello");
}

}  // namespace
