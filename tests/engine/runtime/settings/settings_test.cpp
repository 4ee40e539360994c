/*
 * Checks that settings come from their environment variables when these hold a value and otherwise
 * from a built-in one, and how ports, URLs and keys are validated. Each test changes variables
 * through ScopedEnv, calls the reader while that object lives, and compares the result. The
 * environment belongs to the whole process, so the old values are put back at the end of the
 * scope.
 */
#include "engine/runtime/settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The 32 bytes 00 to 1f, two digits each. All of them differ, so a lost or swapped byte would
// change the key.
const std::string kKeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Sets (or, with nullopt, unsets) one environment variable for a test and
// puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        // The old value is copied into a string before the variable is changed, because setenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name_.c_str())) {
            saved_ = old;
        }
        // An empty string is set as such and is not the same as unsetting; the tests rely on
        // having both states.
        value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
    }
    // An empty saved_ means that the variable did not exist before, so it is removed again rather
    // than left as an empty string.
    ~ScopedEnv() { saved_ ? setenv(name_.c_str(), saved_->c_str(), 1) : unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

TEST(ReadSetting, EnvironmentOverridesBuiltInUnlessEmpty) {
    struct Case {
        std::optional<std::string> environment;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "built.in"},
        {"", "built.in"},
        {"override.example", "override.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.value_or("(unset)"));
        ScopedEnv env("ZELTO_TEST_SETTING", c.environment);
        EXPECT_EQ(settings::read_setting("ZELTO_TEST_SETTING", "built.in"), c.expected);
    }
}

TEST(Settings, EachHostReadsItsOwnVariable) {
    const std::vector<std::pair<std::string, std::function<std::string()>>> hosts = {
        {"ZELTO_WEB_SERVICE_HOST", settings::web_service_host},
        {"ZELTO_WEB_SERVICE_HOST_IPV4", settings::web_service_host_ipv4},
        {"ZELTO_WEB_SERVICE_HOST_IPV6", settings::web_service_host_ipv6},
        {"ZELTO_INFRA_CHECK_HOST", settings::infra_check_host},
        {"ZELTO_PROBE_HOST_IPV4", settings::probe_host_ipv4},
        {"ZELTO_PROBE_HOST_IPV6", settings::probe_host_ipv6},
        {"ZELTO_ROUTE_PROBE_IPV4", settings::route_probe_ipv4},
        {"ZELTO_ROUTE_PROBE_IPV6", settings::route_probe_ipv6},
        {"ZELTO_DNS_SERVERS", settings::dns_servers},
        {"ZELTO_EXTRA_CA_FILE", settings::extra_ca_file},
    };
    for (const auto& [variable, read] : hosts) {
        SCOPED_TRACE(variable);
        // The value contains the variable's own name, so a reader that looked at a neighbouring
        // variable would return a different text.
        ScopedEnv env(variable, "peer-" + variable + ".test");
        EXPECT_EQ(read(), "peer-" + variable + ".test");
    }
}

TEST(Settings, RouteProbePortIsAPortNumberOrNone) {
    struct Case {
        std::optional<std::string> environment;
        std::optional<std::uint16_t> expected;
    };
    // 65535 is the highest port accepted; 65536 must not wrap round to 0, and 0 itself is refused.
    // The whole text has to be digits, so "53x" and " 53" fail. A bad value yields no port and
    // does not fall back to the built-in 53.
    const std::vector<Case> cases = {
        {std::nullopt, 53},  // the built-in value
        {"5353", 5353},        {"65535", 65535},     {"0", std::nullopt},   {"65536", std::nullopt},
        {"53x", std::nullopt}, {"-1", std::nullopt}, {" 53", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.value_or("(unset)"));
        ScopedEnv env("ZELTO_ROUTE_PROBE_PORT", c.environment);
        EXPECT_EQ(settings::route_probe_port(), c.expected);
    }
}

TEST(Settings, OverrideUrlIsAbsentUnlessGiven) {
    {
        // An empty variable counts as not given. The inner block ends this override before the
        // next one starts, so each restores what it found.
        ScopedEnv env("ZELTO_WEB_SERVICE_URL", "");
        EXPECT_EQ(settings::web_service_url(), std::nullopt);
    }
    ScopedEnv env("ZELTO_WEB_SERVICE_URL", "https://127.0.0.1:8443/ruvoV2");
    EXPECT_EQ(settings::web_service_url(), "https://127.0.0.1:8443/ruvoV2");
}

TEST(Settings, KeysReadAsSixtyFourHexDigits) {
    const auto expected = utils::Key256::from_hex(kKeyHex);
    for (const char* variable : {"ZELTO_ENVELOPE_KEY", "ZELTO_DATABASE_KEY"}) {
        SCOPED_TRACE(variable);
        ScopedEnv env(variable, kKeyHex);
        const auto key = std::string(variable) == "ZELTO_ENVELOPE_KEY" ? settings::envelope_key()
                                                                       : settings::database_key();
        // The assertion comes before the dereference below and prints the reader's error text if
        // there is no key.
        ASSERT_TRUE(key.has_value()) << key.error();
        EXPECT_EQ(*key, *expected);
    }
}

TEST(Settings, BadKeyIsAnErrorThatNeverShowsTheValue) {
    // Keeps the right length of 64 and spoils only the last two characters, so a check of the
    // length alone would let it through.
    const std::string secret = kKeyHex.substr(0, 62) + "zz";
    ScopedEnv env("ZELTO_ENVELOPE_KEY", secret);
    const auto key = settings::envelope_key();
    ASSERT_FALSE(key.has_value());
    EXPECT_EQ(key.error(), "ZELTO_ENVELOPE_KEY is not 64 hexadecimal digits");
    // Looks for just the first eight digits, so an error that quoted only part of the value would
    // fail too.
    EXPECT_THAT(key.error(), ::testing::Not(::testing::HasSubstr(secret.substr(0, 8))));
}

// The build gives every setting a built-in value (cmake/settings.cmake).
TEST(Settings, BuiltInValuesArePresentWithoutEnvironment) {
    // All three variables are unset for the whole test, so the readers below can only answer from
    // the built-in values.
    ScopedEnv host("ZELTO_WEB_SERVICE_HOST", std::nullopt);
    ScopedEnv envelope("ZELTO_ENVELOPE_KEY", std::nullopt);
    ScopedEnv database("ZELTO_DATABASE_KEY", std::nullopt);
    EXPECT_FALSE(settings::web_service_host().empty());
    const auto envelope_key = settings::envelope_key();
    const auto database_key = settings::database_key();
    ASSERT_TRUE(envelope_key.has_value()) << envelope_key.error();
    ASSERT_TRUE(database_key.has_value()) << database_key.error();
    // Giving both settings the same built-in key would fail here.
    EXPECT_NE(*envelope_key, *database_key);
}

}  // namespace
