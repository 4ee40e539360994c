// The device texts taken apart: processor and memory summaries, os-release,
// locale languages and architecture names.
#include "engine/system/device/device_parsers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace device;

// Feeds fixed texts to the parsers behind the device record and checks the values they extract.
// Each parser turns one text into a value and depends on nothing else, so the tests need no probe.
// Missing or unusable input gives a zero, an empty text or an empty optional, which leaves the
// fallback to the caller. For processors, every entry is counted, but the vendor, model and speed
// come from the first one, with the speed cut to whole MHz.
TEST(CpuInfoTest, TheFirstProcessorDescribesThemAll) {
    const CpuSummary cpu = parseCpuInfo(
        "processor\t: 0\n"
        "vendor_id\t: GenuineIntel\n"
        "model name\t: Intel(R) Core(TM) i7-1185G7 @ 3.00GHz\n"
        "cpu MHz\t\t: 2995.209\n"
        "flags\t\t: fpu vme aes\n"
        "\n"
        "processor\t: 1\n"
        "vendor_id\t: OtherVendor\n"
        "model name\t: other\n"
        "cpu MHz\t\t: 800.000\n"
        "\n"
        "processor\t: 2\n");
    EXPECT_EQ(cpu.count, 3);
    EXPECT_EQ(cpu.vendor, "GenuineIntel");
    EXPECT_EQ(cpu.model, "Intel(R) Core(TM) i7-1185G7 @ 3.00GHz");
    EXPECT_EQ(cpu.frequency, 2995u);
}

// Keys are case-sensitive: "Processor" supplies the model and is not counted, so the count is 2
// and not 3. BogoMIPS is not taken for a frequency.
TEST(CpuInfoTest, ArmKernelsNameTheModelDifferentlyAndGiveNoSpeed) {
    const CpuSummary cpu = parseCpuInfo(
        "Processor\t: ARMv7 Processor rev 4 (v7l)\n"
        "processor\t: 0\n"
        "BogoMIPS\t: 38.40\n\n"
        "processor\t: 1\n");
    EXPECT_EQ(cpu.count, 2);
    EXPECT_EQ(cpu.model, "ARMv7 Processor rev 4 (v7l)");
    EXPECT_EQ(cpu.vendor, "");
    EXPECT_EQ(cpu.frequency, 0u);
    EXPECT_EQ(parseCpuInfo("").count, 0);
}

// 16314772 kB times 1024 is 16,706,326,528 bytes. Without a MemTotal line the result is 0.
TEST(MemInfoTest, TotalInBytes) {
    EXPECT_EQ(parseMemTotal("MemTotal:       16314772 kB\nMemFree:  1 kB\n"), 16314772ull * 1024);
    EXPECT_EQ(parseMemTotal("MemFree:  1 kB\n"), 0u);
    EXPECT_EQ(parseMemTotal(""), 0u);
}

TEST(OsReleaseTest, ValuesLoseTheirQuoting) {
    const auto fields = parseOsRelease(
        "# a comment=with equals\n"
        "NAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\n"
        "ID=debian\n"
        "VARIANT='Server Edition'\n"
        "PRETTY_NAME=\"say \\\"hi\\\" \\\\ \\$HOME \\n\"\n"
        "EMPTY=\n"
        "not a field\n");
    EXPECT_EQ(fields.at("NAME"), "Debian GNU/Linux");
    EXPECT_EQ(fields.at("VERSION_ID"), "12");
    EXPECT_EQ(fields.at("ID"), "debian");
    EXPECT_EQ(fields.at("VARIANT"), "Server Edition");
    // Backslashes are removed before a quote, a backslash and a dollar sign, but \n is no such
    // escape and stays as two characters.
    EXPECT_EQ(fields.at("PRETTY_NAME"), "say \"hi\" \\ $HOME \\n");
    // An empty value is still a field, unlike a missing key, for which at() would throw.
    EXPECT_EQ(fields.at("EMPTY"), "");
    // The comment line, despite its equals sign, and the line without one add nothing.
    EXPECT_EQ(fields.size(), 6u);
}

// A language is exactly two lower-case letters, followed by the end of the text or a separator
// such as _, @ or -. "Fr_FR" fails on its capital and "ast_ES" on its third letter.
TEST(LocaleLanguageTest, FromTheSetting) {
    const struct {
        const char* setting;
        std::optional<std::string> language;
    } cases[] = {
        {"fr_FR.UTF-8", "fr"},     {"de", "de"},
        {"pt_BR", "pt"},           {"sr@latin", "sr"},
        {"en-US", "en"},           {"C", std::nullopt},
        {"C.UTF-8", std::nullopt}, {"POSIX", std::nullopt},
        {"", std::nullopt},        {"Fr_FR", std::nullopt},
        {"ast_ES", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageFromLocaleSetting(c.setting), c.language) << c.setting;
    }
}

// Only the LC_CTYPE part is read, and it must end with a semicolon. A German LC_NUMERIC does not
// make up for an LC_CTYPE of C.
TEST(LocaleLanguageTest, FromACombinedLocaleName) {
    EXPECT_EQ(languageFromLocaleName("LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C;LC_TIME=C"), "de");
    EXPECT_EQ(languageFromLocaleName("de_DE.UTF-8"), std::nullopt) << "a single name";
    EXPECT_EQ(languageFromLocaleName("LC_CTYPE=C;LC_NUMERIC=de_DE"), std::nullopt);
    EXPECT_EQ(languageFromLocaleName("LC_CTYPE=de_DE"), std::nullopt) << "no closing ;";
}

// Only the "aarch" part is replaced, so a suffix survives: "aarch64_be" becomes "arm64_be". Other
// names pass through unchanged.
TEST(CpuArchitectureTest, AarchReadsArm) {
    EXPECT_EQ(cpuArchitectureName("aarch64"), "arm64");
    EXPECT_EQ(cpuArchitectureName("aarch64_be"), "arm64_be");
    EXPECT_EQ(cpuArchitectureName("x86_64"), "x86_64");
    EXPECT_EQ(cpuArchitectureName("armv7l"), "armv7l");
    EXPECT_EQ(cpuArchitectureName(""), "");
}

}  // namespace
