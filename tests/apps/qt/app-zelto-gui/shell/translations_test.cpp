// The English translation: an entry for every key the program looks up, with
// the placeholders the code fills in.
#include <gtest/gtest.h>

#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>

#include "app/stores/application_setting.h"
#include "apps/support/qt_printers.h"
#include "apps/support/qt_test_environment.h"
#include "program_sources.h"
#include "shell/display_helpers.h"

namespace {

using zelto_gui_test::KeyUse;
using zelto_gui_test::translationKeysIn;

// One entry of the translation source: the context and key it is looked up by, and the English
// text. The key is the content of the "source" element.
struct Message {
    QString context;
    QString key;
    QString text;
};

// The messages of the translation source, as written.
std::vector<Message> sourceMessages() {
    QFile file(zelto_gui_test::programSourceDir() + QStringLiteral("/translations/zeltoGui_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        // The elements are read as a flat stream, without tracking how they nest. This relies on
        // their order in the file: a context's name comes before its messages, and each source
        // before its translation.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Starts a fresh message under the latest context name, with the text still empty, so
            // nothing carries over from the message before.
            message = {context, xml.readElementText(), {}};
        } else if (xml.name() == QLatin1String("translation")) {
            message.text = xml.readElementText();
            // The message is complete once its translation is read. An entry without a translation
            // element is therefore not returned.
            messages.push_back(message);
        }
    }
    // EXPECT is used because ASSERT needs a function returning void. After a failure the messages
    // read so far are still returned, so callers have to cope with a short or empty list.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

class Translation : public testing::Test {
protected:
    void SetUp() override {
        // GoogleTest skips the test body when SetUp fails fatally, so the tests do not go on to
        // report each key as missing when the file itself is absent.
        ASSERT_TRUE(english_.load(QStringLiteral(ZELTO_GUI_TRANSLATIONS_DIR "/zeltoGui_en.qm")))
            << "the program's translations/zeltoGui_en.qm is not built";
    }
    QString text(const QString& context, const QString& key) const {
        // The translator is asked directly instead of being installed in the application. It
        // returns an empty string for an unknown key, while QCoreApplication::translate would
        // return the key itself and hide the gap.
        return english_.translate(context.toUtf8().constData(), key.toUtf8().constData());
    }

    QTranslator english_;
};

// Keys are gathered from the scanned sources, the status names and the unit names, with one window
// title added by hand, and then checked together in a single loop.
TEST_F(Translation, EveryKeyTheCodeLooksUpHasItsText) {
    std::vector<KeyUse> uses;
    for (const zelto_gui_test::SourceFile& file : zelto_gui_test::programSources()) {
        for (KeyUse& use : translationKeysIn(file.text, file.path)) {
            uses.push_back(std::move(use));
        }
    }
    // Keys that reach the lookup through tables rather than literals.
    for (int status = 1000; status <= 1012; ++status) {
        // A status code without a name yields an empty string, which is no key, so it is passed
        // over.
        if (const QString name = shell::statusName(status); !name.isEmpty()) {
            uses.push_back({QStringLiteral("MainWindow"), name, 0, QStringLiteral("statusName")});
        }
    }
    QStringList unitKeys;
    app::ApplicationSetting settings(nullptr,
                                     QString::fromStdString(zelto_gui_test::tempDir().string()),
                                     [&unitKeys](const QString& key) {
                                         // The callback stands in for the real lookup: it notes
                                         // the key asked for and hands it back unchanged, so
                                         // translate() below reveals which keys the settings need.
                                         unitKeys.append(key);
                                         return key;
                                     });
    settings.translate();
    for (const QString& key : unitKeys) {
        uses.push_back({QStringLiteral("MainWindow"), key, 0, QStringLiteral("unit names")});
    }
    // The window title of the separate web window.
    uses.push_back({QStringLiteral("NoBorderWindow"), QStringLiteral("MainWindow"), 0, {}});

    for (const KeyUse& use : uses) {
        SCOPED_TRACE(use.where.toStdString());
        const QString translated = text(use.context, use.key);
        EXPECT_FALSE(translated.isEmpty())
            << use.context.toStdString() << " has no \"" << use.key.toStdString() << "\"";
        // Two filled arguments require both %1 and %2 in the text; with none the loop does not
        // run. An argument without its placeholder would be lost from the text shown.
        for (int n = 1; n <= use.placeholders; ++n) {
            EXPECT_TRUE(translated.contains(QLatin1Char('%') + QString::number(n)))
                << "\"" << use.key.toStdString() << "\" lacks %" << n;
        }
    }
    // The scan itself reached the program (its sources and forwarders).
    const auto found = [&uses](const char* key) {
        // Guards against an empty pass: had the scan found nothing, the loop above would have had
        // little to check and still succeeded. The two keys below are samples of what it must
        // find.
        return std::any_of(uses.begin(), uses.end(),
                           [key](const KeyUse& use) { return use.key == QLatin1String(key); });
    };
    EXPECT_TRUE(found("unexpected_error_occured"));
    EXPECT_TRUE(found("NoConnection"));
    EXPECT_FALSE(unitKeys.isEmpty());
}

// The compiled file holds what the source says, and no text would be cut by
// the lookup, which drops "$" and the character after it.
TEST_F(Translation, CompiledFileMatchesItsSource) {
    const std::vector<Message> messages = sourceMessages();
    ASSERT_FALSE(messages.empty());
    for (const Message& message : messages) {
        SCOPED_TRACE(message.key.toStdString());
        // Fails when the source was edited but the .qm file was not rebuilt, or when the entry did
        // not get into it.
        EXPECT_EQ(text(message.context, message.key), message.text);
        EXPECT_FALSE(message.text.trimmed().isEmpty());
        EXPECT_FALSE(message.text.contains(QLatin1Char('$')));
        // A key named with its placeholders ("..._%2") carries all of them.
        for (int n = 1; n <= 2; ++n) {
            const QString placeholder = QLatin1Char('%') + QString::number(n);
            // A key with "%2" needs both placeholders, since the first condition holds in each
            // round: "NewVersionAvailable_%2" requires %1 and %2. "CardTests_%1" requires %1
            // alone, as the second round matches neither condition.
            if (message.key.contains(QStringLiteral("%2")) || message.key.contains(placeholder)) {
                EXPECT_TRUE(message.text.contains(placeholder))
                    << "lacks " << placeholder.toStdString();
            }
        }
    }
}

// The settings' unit captions name the unit the figures are written in, and
// every one of them is a bit rate (binary multiples of bits, not of bytes).
TEST_F(Translation, EachUnitCaptionNamesItsBitRate) {
    struct Case {
        const char* unit;
        const char* written;  // the unit after the figures
        const char* spelled;
    };
    for (const Case& c : {Case{"kbps", "kbit/s", "kilobits per second"},
                          Case{"kiops", "Kibit/s", "kibibits per second"},
                          Case{"Mbps", "Mbit/s", "megabits per second"},
                          Case{"Miops", "Mibit/s", "mebibits per second"}}) {
        SCOPED_TRACE(c.unit);
        const QString main = QStringLiteral("MainWindow");
        EXPECT_EQ(text(main, c.unit), c.written);
        // The caption's key is the unit's key plus "Desc". For "kbps" it is "kbpsDesc", whose text
        // must begin with "kbit/s (" and contain "kilobits per second".
        const QString caption = text(main, QString::fromLatin1(c.unit) + "Desc");
        EXPECT_TRUE(caption.startsWith(QString::fromLatin1(c.written) + " ("))
            << caption.toStdString();
        EXPECT_TRUE(caption.contains(QString::fromLatin1(c.spelled))) << caption.toStdString();
        EXPECT_FALSE(caption.contains(QStringLiteral("byte"))) << caption.toStdString();
    }
}

// The scan finds keys however the code passes them.
TEST(TranslationKeyScan, FindsLiteralKeysAndTheArgumentsFilledIn) {
    // The expected keys are listed in the order they stand in the code, because the results are
    // compared by position.
    struct ScanCase {
        const char* code;
        std::vector<std::tuple<const char*, const char*, int>> expected;  // context, key, filled
    };
    // A conditional gives both of its keys. Arguments are counted in two ways: withArguments with
    // two values after the lookup gives 2, while .arg(count, 0) gives 1, as it is one call. A key
    // held in a variable, or a declaration of the lookup, gives nothing.
    const ScanCase cases[] = {
        {R"(window->translateKey("History");)", {{"MainWindow", "History", 0}}},
        {R"(translate(automatic ? "Auto" : "Manual"))",
         {{"MainWindow", "Auto", 0}, {"MainWindow", "Manual", 0}}},
        {R"(host_.translate(QStringLiteral("Waiting")))", {{"MainWindow", "Waiting", 0}}},
        {R"(withArguments(translate("NewVersionAvailable_%2"), kAppVersion, version))",
         {{"MainWindow", "NewVersionAvailable_%2", 2}}},
        {R"(withArguments(controller_.translate("FetchError", true), "YouTube"))",
         {{"MainWindow", "FetchError", 1}}},
        {R"(translateKey("CardTests_%1").arg(count, 0))", {{"MainWindow", "CardTests_%1", 1}}},
        {R"(QCoreApplication::translate("NoBorderWindow", "MainWindow"))",
         {{"NoBorderWindow", "MainWindow", 0}}},
        {R"(shell::translatedKey(window_, "Retry").toUpper())", {{"MainWindow", "Retry", 0}}},
        {R"(QCoreApplication::translate("MainWindow", key.toUtf8().constData()))", {}},
        {R"(abortTestLater("NoConnection"); speedStatus("DataUpload");)",
         {{"MainWindow", "NoConnection", 0}, {"MainWindow", "DataUpload", 0}}},
        {R"(const char* const kTitleKeys[2] = {"About", "Contact"};)",
         {{"MainWindow", "About", 0}, {"MainWindow", "Contact", 0}}},
        {R"(translate(key); QString translateKey(const QString& key, bool b = false);)", {}},
        {"// translateKey(\"InAComment\")\n/* translate(\"Neither\") */ x = '\"';", {}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Comments are blanked first because the scan expects text in that form, as
        // programSources() delivers it. The last case depends on this step: its two keys stand
        // inside comments, followed by a quote character that opens no string.
        const std::vector<KeyUse> uses =
            translationKeysIn(zelto_gui_test::withoutComments(QString::fromLatin1(c.code)));
        // Must be fatal: the loop indexes both lists by the same i and would run past the end of
        // the shorter one.
        ASSERT_EQ(uses.size(), c.expected.size());
        for (std::size_t i = 0; i < uses.size(); ++i) {
            const auto& [context, key, filled] = c.expected[i];
            EXPECT_EQ(uses[i].context, QString::fromLatin1(context));
            EXPECT_EQ(uses[i].key, QString::fromLatin1(key));
            EXPECT_EQ(uses[i].placeholders, filled);
        }
    }
}

}  // namespace
