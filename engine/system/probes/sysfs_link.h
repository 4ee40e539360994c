// What /sys/class/net tells of an interface: its speed, duplex, whether it
// is wireless and which driver runs it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace system_probes {

struct SysfsLink {
    std::uint64_t speedBitsPerSecond = 0;
    int duplex = 0;  // 0 unknown, 1 half, 2 full
    bool wireless = false;
    std::string driver;  // empty for an interface without a device
};

// The "speed" file (Mbit/s) in bit/s; 0 for a text that is not a positive
// number (drivers that do not know write -1 or refuse the read).
std::uint64_t parseSysfsSpeed(std::string_view text);
// The "duplex" file: "full" 2, "half" 1, anything else 0.
int parseSysfsDuplex(std::string_view text);

// Reads the interface's folder under `root` (/sys/class/net by default).
// Missing files leave the defaults.
SysfsLink readSysfsLink(const std::string& name,
                        const std::filesystem::path& root = "/sys/class/net");

}  // namespace system_probes
