/*
 * Finds the file on disk that holds a given code address and derives the engine's directory from
 * it. The dynamic linker supplies the module's name, realpath makes it absolute and free of
 * symbolic links, and the query copies it out on request. The engine's own lookup runs that query
 * twice, first for the length and then for the text.
 */
#include "engine/runtime/utils/module_path.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace utils {

namespace {

// realpath allocates its result with malloc when given no buffer, so it must be released with
// free, not delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The main program's link map has an empty name, and dladdr then reports
// argv[0], which may be relative to a directory the process has left; the
// kernel's link names the executable exactly.
std::unique_ptr<char, FreeDeleter> resolved_module_file(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    const char* file = (map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0')
                           ? map->l_name
                           : "/proc/self/exe";
    return std::unique_ptr<char, FreeDeleter>(realpath(file, nullptr));
}

}  // namespace

std::int64_t query_module_path(const void* address, char* buffer, std::size_t capacity,
                               std::size_t* directory_length) {
    const std::unique_ptr<char, FreeDeleter> path = resolved_module_file(address);
    if (!path) {
        return -1;
    }
    const std::size_t length = std::strlen(path.get());
    // An exact fit is accepted because no terminator is written: a 16-byte path goes into a
    // capacity of 16.
    if (buffer != nullptr && length <= capacity) {
        std::memcpy(buffer, path.get(), length);
        if (directory_length != nullptr) {
            *directory_length =
                static_cast<std::size_t>(std::strrchr(path.get(), '/') - path.get());
        }
    }
    return static_cast<std::int64_t>(length);
}

std::filesystem::path engine_module_path() {
    // The function's own address identifies the module that this code was linked into.
    const void* self = reinterpret_cast<const void*>(&engine_module_path);
    const std::int64_t length = query_module_path(self, nullptr, 0, nullptr);
    if (length < 0) {
        throw std::length_error("engine module path not found");
    }
    std::string path(static_cast<std::size_t>(length), '\0');
    std::size_t directory_length = 0;
    // The second call resolves the path afresh, so its length may differ from the first or be -1;
    // either way the buffer cannot be relied on. For "/opt/app/libx.so" the length is 16 and
    // directory_length 8, which leaves "/opt/app".
    if (query_module_path(self, path.data(), path.size(), &directory_length) != length) {
        throw std::length_error("engine module path changed");
    }
    // A module directly under "/" keeps its root.
    path.resize(directory_length == 0 ? 1 : directory_length);
    return std::filesystem::path(path);
}

}  // namespace utils
