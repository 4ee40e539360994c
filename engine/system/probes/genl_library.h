// system_probes::GenlLibrary: the three functions of libnl-genl that the
// nl80211 query needs, from a library opened at run time (the engine does
// not link it, so machines without it still run, without Wi-Fi facts).
#pragma once

#include <cstdint>
#include <memory>

struct nl_sock;
struct nl_msg;

namespace system_probes {

class GenlLibrary {
    struct Key {
        explicit Key() = default;
    };

public:
    using Connect = int (*)(nl_sock*);
    using ResolveFamily = int (*)(nl_sock*, const char*);
    using PutHeader = void* (*)(nl_msg*, std::uint32_t port, std::uint32_t sequence, int family,
                                int headerLength, int flags, std::uint8_t command,
                                std::uint8_t version);

    // Opens `soname` and binds the functions. None when the library or one of
    // its functions is missing; that logs "<soname> not available: <reason>"
    // at debug level on "detection.network", success "<soname> available" at
    // info level.
    static std::unique_ptr<GenlLibrary> open(const char* soname);

    // The process-wide library ("libnl-genl-3.so.200"), opened by the first
    // call from any thread and kept until the process exits; null when it is
    // missing.
    static const GenlLibrary* process();

    GenlLibrary(Key, void* handle) : handle_(handle) {}
    GenlLibrary(const GenlLibrary&) = delete;
    GenlLibrary& operator=(const GenlLibrary&) = delete;
    ~GenlLibrary();

    Connect connect = nullptr;
    ResolveFamily resolveFamily = nullptr;
    PutHeader putHeader = nullptr;

private:
    void* handle_;
};

}  // namespace system_probes
