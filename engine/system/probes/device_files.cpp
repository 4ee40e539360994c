/*
 * Collects raw facts about the machine from files, uname, CPUID and the locale into one
 * DeviceFacts. Each helper handles its own source and leaves its text empty or its fields
 * untouched when that source fails, so one unreadable file does not stop the rest. The /proc and
 * os-release texts are stored unparsed.
 */
#include "engine/system/probes/device_files.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <locale>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "engine/runtime/utils/text.h"

namespace system_probes {

namespace {

// A file that cannot be opened reads as an empty text. Reading to the end of the stream matters
// for /proc, whose files report size 0.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first of the files that can be read and is not empty.
std::string readFirst(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (std::string text = readText(path); !text.empty()) {
            return text;
        }
    }
    return {};
}

std::string readDmi(const char* name) {
    // These sysfs values end in a newline, which would otherwise stay in the stored name.
    return utils::trim_right(readText(std::filesystem::path("/sys/class/dmi/id") / name));
}

void readUname(DeviceFacts& facts) {
    utsname names{};
    if (::uname(&names) != 0) {
        return;
    }
    facts.kernelName = names.sysname;
    facts.kernelRelease = names.release;
    facts.machine = names.machine;
}

void readCpuid(DeviceFacts& facts) {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return;
    }
    facts.cpuAes = (ecx & (1u << 25)) != 0;
    facts.cpuHypervisor = (ecx & (1u << 31)) != 0;
    // Without the hypervisor bit, leaf 0x40000000 has no defined meaning, so the vendor stays
    // unset.
    if (!facts.cpuHypervisor) {
        return;
    }
    // The hypervisor leaves lie outside the range __get_cpuid checks.
    __cpuid(0x40000000, eax, ebx, ecx, edx);
    char vendor[13] = {};
    // Each register holds four characters, lowest byte first: ebx 0x64636261 gives "abcd". The
    // order is ebx, ecx, edx, unlike the CPU vendor text of leaf 0.
    for (int i = 0; i < 4; ++i) {
        vendor[i] = static_cast<char>(ebx >> (8 * i));
        vendor[4 + i] = static_cast<char>(ecx >> (8 * i));
        vendor[8 + i] = static_cast<char>(edx >> (8 * i));
    }
    facts.hypervisorVendor = vendor;  // stops at the first NUL
#else
    (void)facts;
#endif
}

std::string localeSetting() {
    // Listed by precedence. An empty value counts as unset: LC_ALL="" with LC_MESSAGES unset and
    // LANG="C.UTF-8" gives "C.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string standardLocaleName() {
    try {
        // Builds the locale that the environment asks for without changing the global one.
        return std::locale("").name();
    } catch (const std::runtime_error&) {
        // A locale the system does not have.
        return {};
    }
}

}  // namespace

DeviceFacts readDeviceFacts() {
    DeviceFacts facts;
    facts.cpuInfo = readText("/proc/cpuinfo");
    facts.memInfo = readText("/proc/meminfo");
    facts.osRelease = readFirst({"/etc/os-release", "/usr/lib/os-release"});
    facts.machineId = utils::trim_right(readFirst({"/etc/machine-id", "/var/lib/dbus/machine-id"}));
    readUname(facts);
    facts.dmiSystemVendor = readDmi("sys_vendor");
    facts.dmiProductName = readDmi("product_name");
    facts.dmiBoardVendor = readDmi("board_vendor");
    facts.dmiBoardName = readDmi("board_name");
    readCpuid(facts);
    facts.localeSetting = localeSetting();
    facts.standardLocaleName = standardLocaleName();
    return facts;
}

}  // namespace system_probes
