/*
 * Reads an interface's sysfs folder and turns its small text files and links into typed values.
 * Each item is read on its own, so one that is missing or unreadable leaves the others intact.
 */
#include "engine/system/probes/sysfs_link.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "engine/runtime/utils/text.h"

namespace system_probes {

namespace {

std::string readLine(const std::filesystem::path& path) {
    // A file that cannot be opened or read gives an empty line, which the parsers turn into 0.
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

std::uint64_t parseSysfsSpeed(std::string_view text) {
    const std::string trimmed = utils::trim_right(std::string(text));
    std::int64_t megabits = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), megabits);
    // The whole text must be a number: "10000" gives 10'000'000'000, while "-1", "" and "100x"
    // give 0.
    if (error != std::errc{} || end != trimmed.data() + trimmed.size() || megabits <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(megabits) * 1'000'000;
}

int parseSysfsDuplex(std::string_view text) {
    const std::string trimmed = utils::trim_right(std::string(text));
    if (trimmed == "full") {
        return 2;
    }
    if (trimmed == "half") {
        return 1;
    }
    return 0;
}

SysfsLink readSysfsLink(const std::string& name, const std::filesystem::path& root) {
    const std::filesystem::path folder = root / name;
    SysfsLink link;
    link.speedBitsPerSecond = parseSysfsSpeed(readLine(folder / "speed"));
    link.duplex = parseSysfsDuplex(readLine(folder / "duplex"));
    std::error_code ignored;
    link.wireless = std::filesystem::exists(folder / "wireless", ignored) ||
                    std::filesystem::exists(folder / "phy80211", ignored);
    const std::filesystem::path driver =
        std::filesystem::read_symlink(folder / "device" / "driver", ignored);
    // read_symlink clears the error code on success, so failures of the earlier exists calls do
    // not count here. The link's last path component is the driver name: ".../drivers/e1000e"
    // gives "e1000e".
    if (!ignored) {
        link.driver = driver.filename().string();
    }
    return link;
}

}  // namespace system_probes
