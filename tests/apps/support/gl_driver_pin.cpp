#include "apps/support/gl_driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace zelto_gui_test {
namespace {

bool isGlDriver(std::string_view path) {
    return path.find("/dri/") != std::string_view::npos && path.ends_with("_dri.so");
}

}  // namespace

void pinLoadedGlDrivers() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && isGlDriver(info->dlpi_name)) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        // RTLD_NOLOAD opens only what is loaded already; RTLD_NODELETE then
        // stays on the object whatever later dlclose calls do.
        if (void* handle = ::dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            ::dlclose(handle);
        }
    }
}

}  // namespace zelto_gui_test
