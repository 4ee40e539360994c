// zelto::pimpl::Location and zelto::pimpl::LocationGeocoding: the data of the
// location records and their field lists. Location holds no text, so copying
// it copies bytes; web-service messages carry it too.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/info/location.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Holds a position and a postal description in two independent structs, each with a field list and
// a record_data link to its public class. A fresh Location has type None and zero coordinates.
// Latitude 0 with longitude 0 is also a real place, so type, not the coordinates, tells whether a
// position is known.
struct Location {
    std::uint64_t timestamp = 0;
    LocationType type = LocationType::None;
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;
    double altitude = 0;
    double altitudeAccuracy = 0;
    bool fake = false;
    bool editable = false;

    // Doubles are compared exactly: latitudes 48.1 and 48.1000001 differ, and a record holding a
    // NaN is unequal even to its own copy.
    friend bool operator==(const Location&, const Location&) = default;
};

// editable has no entry, so a walk over this list passes it by, although the comparison above
// counts it.
constexpr auto record_fields(std::type_identity<Location>) {
    return std::tuple{
        field("timestamp", &Location::timestamp),
        field("type", &Location::type),
        field("latitude", &Location::latitude),
        field("longitude", &Location::longitude),
        field("accuracy", &Location::accuracy),
        field("altitude", &Location::altitude),
        field("altitudeAccuracy", &Location::altitudeAccuracy),
        field("fake", &Location::fake),
    };
}

template <>
struct record_data<zelto::Location> {
    using type = Location;
};

// Unlike Location this struct owns strings, so copying it copies text and may allocate.
struct LocationGeocoding {
    std::string country;
    std::string aal1;
    std::string aal2;
    std::string locality;
    std::string fullAddress;
    bool editable = false;

    friend bool operator==(const LocationGeocoding&, const LocationGeocoding&) = default;
};

// The quoted name and the member pointer are separate arguments: renaming a member leaves the name
// in its entry as it was.
constexpr auto record_fields(std::type_identity<LocationGeocoding>) {
    return std::tuple{
        field("country", &LocationGeocoding::country),
        field("aal1", &LocationGeocoding::aal1),
        field("aal2", &LocationGeocoding::aal2),
        field("locality", &LocationGeocoding::locality),
        field("fullAddress", &LocationGeocoding::fullAddress),
    };
}

template <>
struct record_data<zelto::LocationGeocoding> {
    using type = LocationGeocoding;
};

}  // namespace zelto::pimpl
