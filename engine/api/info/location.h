// zelto::Location: a geographic position with its source, accuracy figures and
// time; zelto::LocationGeocoding: a postal description of a place. The two
// travel side by side (a test result holds both as optional members) and
// neither refers to the other. Engine::location() is a read-only view on the
// engine's current location, which the web service's replies update (event
// ZeltoEventLocationUpdated). Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

// Source of a position. A 32-bit code; records read from JSON may hold codes
// that are none of these (null reads as 0).
enum class LocationType : std::int32_t {
    None = 3000,     // no position known; the default
    GeoIp = 3001,    // estimated by the web service from the public IP address
    Network = 3002,  // from a network-based locator
    Gps = 3003,      // from satellite positioning
    Fused = 3004,    // from a fused locator
    User = 3005,     // chosen by the user (Engine::setLocation)
};

class ZELTO_EXPORT Location : public Record<Location> {
public:
    using Record::Record;

    // Time of the position in 100-nanosecond units since 1970-01-01 00:00 UTC
    // (not milliseconds); 0 for the user's location.
    std::uint64_t timestamp() const;
    LocationType type() const;        // source of the position
    double latitude() const;          // degrees
    double longitude() const;         // degrees
    double accuracy() const;          // horizontal accuracy; no engine source sets it
    double altitude() const;          // no engine source sets it
    double altitudeAccuracy() const;  // no engine source sets it
    bool fake() const;                // marked as not genuine; no engine source sets it
};

class ZELTO_EXPORT LocationGeocoding : public Record<LocationGeocoding> {
public:
    using Record::Record;

    const std::string& country() const;
    const std::string& aal1() const;         // administrative area, first level (region, state)
    const std::string& aal2() const;         // administrative area, second level
    const std::string& locality() const;     // town or city
    const std::string& fullAddress() const;  // the whole address on one line
};

extern template class Record<Location>;
extern template class Record<LocationGeocoding>;

}  // namespace zelto
