// The Windows version and edition names.
#include "engine/system/device/windows_names.h"

#include <gtest/gtest.h>

namespace {

using namespace device;

// Major and minor must match before the build matters: 10.1 is unknown even with build 22000.
// Within 10.0 the build decides, and the rows 21999 and 22000 pin the border between 10 and 11. A
// build of -1 lies below that border and gives 10.
TEST(WindowsNamesTest, VersionByMajorMinorAndBuild) {
    const struct {
        std::uint32_t major, minor;
        std::int32_t build;
        const char* name;
    } cases[] = {
        {6, 1, 7601, "unknown"}, {6, 2, 9200, "8"},    {6, 3, 9600, "8.1"},
        {10, 0, 19045, "10"},    {10, 0, 21999, "10"}, {10, 0, 22000, "11"},
        {10, 0, 26100, "11"},    {10, 0, -1, "10"},    {10, 1, 22000, "unknown"},
        {5, 1, 2600, "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowsVersionName(c.major, c.minor, c.build), c.name)
            << c.major << "." << c.minor << " build " << c.build;
    }
}

// A type without a name gives an empty string, not the "unknown" of the version lookup. Several
// types may share one name, as 4 and 175 do.
TEST(WindowsNamesTest, EditionByProductType) {
    const struct {
        std::uint32_t type;
        const char* name;
    } cases[] = {
        {48, "Professional"},
        {101, "Home"},
        {4, "Enterprise"},
        {175, "Enterprise"},
        {30, "Businss Server"},
        {123, "IoT Core "},
        {164, "Pro Education"},
        {188, "IoT Enterprise"},
        {96, "Storage Server"},
        {0, ""},
        {57, ""},
        {1000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowsEditionName(c.type), c.name) << c.type;
    }
}

}  // namespace
