// What /sys/class/net tells of a link, read from a folder laid out like it.
#include "engine/system/probes/sysfs_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace system_probes;
namespace fs = std::filesystem;

// Checks how the files that describe a network link become numbers and flags, first with the two
// text parsers alone and then with readSysfsLink on a temporary folder. That function takes the
// folder to read as an argument, so each case lays out just the entries it needs and no real
// interface is involved. Missing or unusable values come back as zero, false or an empty string.
TEST(SysfsLinkTest, SpeedAndDuplexTexts) {
    // The text is in Mbit/s, so 1000 becomes 1000 * 1,000,000 bit/s. A final newline is accepted,
    // but other trailing text, as in "10 Mb", turns the whole value into 0.
    EXPECT_EQ(parseSysfsSpeed("1000\n"), 1'000'000'000u);
    EXPECT_EQ(parseSysfsSpeed("100"), 100'000'000u);
    EXPECT_EQ(parseSysfsSpeed("-1\n"), 0u);
    EXPECT_EQ(parseSysfsSpeed(""), 0u);
    EXPECT_EQ(parseSysfsSpeed("fast"), 0u);
    EXPECT_EQ(parseSysfsSpeed("10 Mb"), 0u);
    EXPECT_EQ(parseSysfsDuplex("full\n"), 2);
    EXPECT_EQ(parseSysfsDuplex("half"), 1);
    EXPECT_EQ(parseSysfsDuplex("unknown\n"), 0);
    EXPECT_EQ(parseSysfsDuplex(""), 0);
}

// The process id in the folder name keeps test processes that run at the same time apart. The
// destructor removes the tree, so the next test starts without leftovers.
class SysfsFolder : public ::testing::Test {
protected:
    SysfsFolder()
        : root_(fs::temp_directory_path() / ("zelto-sysfs-" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
    }
    ~SysfsFolder() override { fs::remove_all(root_); }

    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    fs::path root_;
};

TEST_F(SysfsFolder, AWiredLinkWithItsDriver) {
    write("eth0/speed", "2500\n");
    write("eth0/duplex", "full\n");
    fs::create_directories(root_ / "drivers" / "igc");
    fs::create_directories(root_ / "eth0" / "device");
    // The driver's name is the last part of this link's target: drivers/igc gives "igc".
    fs::create_directory_symlink(root_ / "drivers" / "igc", root_ / "eth0" / "device" / "driver");

    const SysfsLink link = readSysfsLink("eth0", root_);
    // This speed is above 2,147,483,647, so it would not fit a signed 32-bit integer.
    EXPECT_EQ(link.speedBitsPerSecond, 2'500'000'000u);
    EXPECT_EQ(link.duplex, 2);
    EXPECT_FALSE(link.wireless);
    EXPECT_EQ(link.driver, "igc");
}

TEST_F(SysfsFolder, AWirelessLinkRefusesItsSpeed) {
    // The phy80211 folder is what marks the link as wireless. No speed file is written, so the
    // speed has to fall back to 0.
    fs::create_directories(root_ / "wlan0" / "phy80211");
    write("wlan0/duplex", "unknown\n");
    const SysfsLink link = readSysfsLink("wlan0", root_);
    EXPECT_TRUE(link.wireless);
    EXPECT_EQ(link.speedBitsPerSecond, 0u);
    EXPECT_EQ(link.duplex, 0);
    EXPECT_EQ(link.driver, "");
}

TEST_F(SysfsFolder, AnInterfaceWithoutAFolderHasDefaults) {
    const SysfsLink link = readSysfsLink("missing0", root_);
    EXPECT_EQ(link.speedBitsPerSecond, 0u);
    EXPECT_EQ(link.duplex, 0);
    EXPECT_FALSE(link.wireless);
}

}  // namespace
