// A time zone for the life of a test scope, for conversions that must not
// depend on the machine's zone (and for the ones that read local time).
#pragma once

#include <ctime>
#include <string>

#include "support/scoped_env.h"

namespace request_test {

// TZ for the life of the object. The C library rereads TZ only on tzset, so
// it is called after each change: the reread_ member is destroyed after env_
// has put the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) : env_("TZ", zone) { tzset(); }

private:
    struct Reread {
        Reread() = default;
        Reread(const Reread&) = delete;
        Reread& operator=(const Reread&) = delete;
        ~Reread() { tzset(); }
    };
    Reread reread_;
    zelto_test::ScopedEnv env_;
};

}  // namespace request_test
