// Where the engine's own code lives on disk, to find programs installed next
// to it (the headless shell).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace utils {

// The full path (symbolic links resolved) of the module that holds `address`,
// in UTF-8: its length, or -1 when it cannot be found. The path is copied into
// `buffer` only when it fits in `capacity` bytes (no terminator is written);
// when it fits and `directory_length` is given, that receives the position of
// the path's last "/".
std::int64_t query_module_path(const void* address, char* buffer, std::size_t capacity,
                               std::size_t* directory_length);

// The directory of the engine library (of the executable, when the engine is
// linked statically), without a trailing separator. Throws std::length_error
// when it cannot be found.
std::filesystem::path engine_module_path();

}  // namespace utils
