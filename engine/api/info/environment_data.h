// zelto::pimpl::Environment: the data of zelto::Environment and its field list.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/info/environment.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// A default object reads as level 0, not charging and no text, so a level of 0 may simply mean
// that none was set.
struct Environment {
    double batteryLevel = 0;
    bool batteryCharging = false;
    std::string metadata;
    bool editable = false;

    // Compares the level exactly, and editable too; a NaN level makes a record unequal even to
    // itself.
    friend bool operator==(const Environment&, const Environment&) = default;
};

constexpr auto record_fields(std::type_identity<Environment>) {
    return std::tuple{
        field("batteryLevel", &Environment::batteryLevel),
        field("batteryCharging", &Environment::batteryCharging),
        field("metadata", &Environment::metadata),
    };
}

template <>
struct record_data<zelto::Environment> {
    using type = Environment;
};

}  // namespace zelto::pimpl
