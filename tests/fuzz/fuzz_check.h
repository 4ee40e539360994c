// Property checks of the fuzz programs. A property that does not hold aborts
// with its text and place, so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string_view>

namespace fuzz {

inline void check(bool holds, std::string_view property,
                  std::source_location where = std::source_location::current()) {
    if (!holds) {
        std::fprintf(stderr, "%s:%u: property does not hold: %.*s\n", where.file_name(),
                     static_cast<unsigned>(where.line()), static_cast<int>(property.size()),
                     property.data());
        std::abort();
    }
}

// True when `part` lies inside `whole` (an empty part at its end included).
inline bool within(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace fuzz
