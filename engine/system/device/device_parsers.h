// The texts the device record is read from, taken apart: /proc/cpuinfo,
// /proc/meminfo, os-release, locale names and uname's machine name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace device {

struct CpuSummary {
    std::uint16_t count = 0;      // logical processors, cut to 16 bits
    std::string vendor;           // "vendor_id" of the first processor
    std::string model;            // its "model name" (older ARM kernels: "Processor")
    std::uint64_t frequency = 0;  // its "cpu MHz", whole MHz; 0 without one
};

CpuSummary parseCpuInfo(std::string_view text);

// "MemTotal" in bytes; 0 without one.
std::uint64_t parseMemTotal(std::string_view text);

// KEY=VALUE lines; values lose their quotes and, inside double quotes, the
// backslashes before \ " $ and `. Comments and lines without "=" are skipped.
std::map<std::string, std::string> parseOsRelease(std::string_view text);

// The language of a locale setting such as "fr_FR.UTF-8": its first two
// characters when they are lower-case letters ending the text or followed by
// "_", ".", "@" or "-". None for "C", "POSIX" and the empty text.
std::optional<std::string> languageFromLocaleSetting(std::string_view setting);

// The language in a combined locale name ("LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=
// C;..."): the first capture of "LC_CTYPE=([a-z]{2}).*?;". A single-name
// locale does not match.
std::optional<std::string> languageFromLocaleName(const std::string& name);

// The machine name with a leading "aarch" written "arm" (aarch64 -> arm64).
std::string cpuArchitectureName(std::string_view machine);

}  // namespace device
