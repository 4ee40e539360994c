// zelto_test::ScopedEnv: sets (or, with nullopt, unsets) one environment
// variable for the life of the object and puts back what was there. Settings
// are read from the environment on every call, so a test can point the engine
// at its local peers (ZELTO_EXTRA_CA_FILE, ZELTO_DNS_SERVERS, ...).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace zelto_test {

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            saved_ = old;
        }
        set(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { set(saved_); }

private:
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace zelto_test
