// The web player's templates: what each placeholder becomes, what is left
// alone, and the escaping of the engine storage.
#include "engine/tests/web_stream/page_fillers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace ws = test_manager::web_stream;

// Fixes the platform arguments so that a test varies only the script and the settings; the
// expected JSON in the tests below repeats these values.
std::string render(const std::string& script, const zelto::pimpl::TestConfigStream& settings) {
    return ws::renderStreamPage(script, "desktop", "4.15.11.1", "Debian GNU/Linux", "12",
                                "machine-1", settings);
}

TEST(WebPlayerScript, QualitiesListTheResolutionsAndFastForwardAllButTheLast) {
    struct Case {
        std::vector<std::uint16_t> resolutions;
        const char* expected;
    };
    // The flag depends on position, not on size: of 240, 480 and 720 only the last, 720, gets
    // false, and a lone 1080 is itself the last. An empty list renders as null, not as []. The
    // object keys are expected in alphabetical order, which is how nlohmann::json keeps them by
    // default.
    const Case cases[] = {
        {{240, 480, 720},
         R"([{"fastForward":true,"resolution":240},{"fastForward":true,"resolution":480},)"
         R"({"fastForward":false,"resolution":720}])"},
        {{1080}, R"([{"fastForward":false,"resolution":1080}])"},
        {{}, "null"},
    };
    for (const Case& c : cases) {
        zelto::pimpl::TestConfigStream settings;
        settings.resolutions.value = c.resolutions;
        EXPECT_EQ(render("q={{QUALITIES}};", settings), std::string("q=") + c.expected + ";");
    }
}

TEST(WebPlayerScript, EveryPlaceholderIsFilledWhereverItStandsAndOthersStay) {
    zelto::pimpl::TestConfigStream settings;
    settings.durationLimit.value = 30000;
    settings.skipPerformanceLimit.value = 42.5;
    const std::string script =
        "f={{FEATURES}};p={{PLATFORM_INFO}};c={{TEST_CONFIG}};again={{FEATURES}};"
        "o={{OTHER}};x={{features}};{FEATURES}";

    // Only durationLimit and skipPerformanceLimit are set above; the other numbers, such as
    // bufferingTimeout 10000, are what an untouched TestConfigStream renders to, so changing a
    // default breaks this text. An unknown name, a lower-case name and single braces come out as
    // they went in.
    EXPECT_EQ(render(script, settings),
              R"(f={"handleEngineStorage":true,"handleReload":true};)"
              R"(p={"engineVersion":"4.15.11.1","osName":"Debian GNU/Linux","osVersion":"12",)"
              R"("platform":"desktop","uuid":"machine-1"};)"
              R"(c={"bufferingTimeout":10000,"durationLimit":30000,)"
              R"("idleTimeBeforeNextResolution":500,"minTimeBetweenResolutionsStarts":0,)"
              R"("preloadingTimeout":10000,"skipPerformanceLimit":42.5};)"
              R"(again={"handleEngineStorage":true,"handleReload":true};)"
              "o={{OTHER}};x={{features}};{FEATURES}");
}

TEST(WebPlayerScript, TextsGoInAsUtf8AndInvalidUtf8Throws) {
    zelto::pimpl::TestConfigStream settings;
    EXPECT_EQ(
        ws::renderStreamPage("{{PLATFORM_INFO}}", "d", "1", "Système", "", "", settings),
        R"({"engineVersion":"1","osName":"Système","osVersion":"","platform":"d","uuid":""})");
    // The byte 0xff cannot occur in UTF-8, and nlohmann::json throws type_error when it serializes
    // such a string.
    EXPECT_THROW(ws::renderStreamPage("{{PLATFORM_INFO}}", "d", "1", "\xff", "", "", settings),
                 nlohmann::json::type_error);
}

TEST(WebPlayerPage, TheVideoCodeGoesInUnchangedAndTheDataUrlCarriesThePage) {
    // The quote and the ampersand show that no HTML escaping is applied, and the second tag that
    // the replacement does not stop at the first match.
    EXPECT_EQ(ws::fillVideoId("<p>{{VIDEO_ID}}</p><i>{{VIDEO_ID}}</i>", "a\"b&c"),
              "<p>a\"b&c</p><i>a\"b&c</i>");
    EXPECT_EQ(ws::fillVideoId("<p>no code</p>", "x"), "<p>no code</p>");
    EXPECT_EQ(ws::fillVideoId("", "x"), "");

    EXPECT_EQ(ws::toHtmlDataUrl(""), "data:text/html;charset=UTF-8;base64,");
    // The é is two bytes in UTF-8, so the page is 9 bytes and encodes to 12 base64 characters
    // without padding.
    EXPECT_EQ(ws::toHtmlDataUrl("<p>é</p>"), "data:text/html;charset=UTF-8;base64,PHA+w6k8L3A+");
}

TEST(EngineStorageScript, TheStoredValueReachesTheScriptAsOneStringLiteral) {
    struct Case {
        const char* name;
        std::string stored;
        std::string inserted;
    };
    // A quote becomes backslash and quote, and a backslash is doubled, so the stored pair \" turns
    // into the four characters \\\". U+2028 and U+2029 are real characters in the input and
    // six-character escapes in the result, while é and € pass through.
    const Case cases[] = {
        {"plain", "{}", "{}"},
        {"quotes and backslashes", R"({"a":"x\"y\\z"})", R"({\"a\":\"x\\\"y\\\\z\"})"},
        {"line ends", "a\nb\rc", R"(a\nb\rc)"},
        {"line and paragraph separators", "a\u2028b\u2029c", R"(a\u2028b\u2029c)"},
        {"other non-ASCII stays", "é€", "é€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ws::escapeJsString(c.stored), c.inserted);
        // The second placeholder stands outside quotes: the fill is plain text replacement that
        // adds neither quotes nor another round of escaping to the already escaped value.
        EXPECT_EQ(ws::fillJsonPlaceholder(R"(restore("{{JSON}}");{{JSON}})", c.inserted),
                  "restore(\"" + c.inserted + "\");" + c.inserted);
    }
}

}  // namespace
