/*
 * Loads a library with dlopen and fills three function pointers by dlsym, so a caller gets either
 * an object with every pointer set or null. The object owns the handle once it is built, so a
 * failed lookup closes the library again through the destructor. The process-wide instance keeps
 * its first result, null included, and does not try again.
 */
#include "engine/system/probes/genl_library.h"

#include <dlfcn.h>

#include <string>

#include "engine/runtime/logging/engine_loggers.h"

namespace system_probes {

namespace {

std::string dlerrorText() {
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown error";
}

template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

std::unique_ptr<GenlLibrary> GenlLibrary::open(const char* soname) {
    auto& log = logging::loggers::detection_network();
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        log->debug("{} not available: {}", soname, dlerrorText());
        return nullptr;
    }
    auto library = std::make_unique<GenlLibrary>(Key{}, handle);
    if (!bind(handle, "genl_connect", library->connect) ||
        !bind(handle, "genl_ctrl_resolve", library->resolveFamily) ||
        !bind(handle, "genlmsg_put", library->putHeader)) {
        // The text is taken before the return, whose dlclose could replace the pending dlerror
        // message.
        log->debug("{} not available: {}", soname, dlerrorText());
        return nullptr;
    }
    log->info("{} available", soname);
    return library;
}

const GenlLibrary* GenlLibrary::process() {
    static const std::unique_ptr<GenlLibrary> library = open("libnl-genl-3.so.200");
    return library.get();
}

GenlLibrary::~GenlLibrary() {
    ::dlclose(handle_);
}

}  // namespace system_probes
