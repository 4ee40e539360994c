// The version and edition names of a Windows system, as the device record of
// an engine on Windows shows them: pure tables, kept for records and hosts
// that speak of Windows machines.
#pragma once

#include <cstdint>
#include <string>

namespace device {

// 6.2 "8", 6.3 "8.1", 10.0 "10" below build 22000 and "11" from it on;
// "unknown" for any other pair (6.1 included).
std::string windowsVersionName(std::uint32_t major, std::uint32_t minor, std::int32_t build);

// The edition of a product type (the PRODUCT_ codes): 48 "Professional",
// 101 "Home", 4 "Enterprise" and so on; the empty text for a type not in the
// table.
std::string windowsEditionName(std::uint32_t productType);

}  // namespace device
