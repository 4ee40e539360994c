// zelto::Location and zelto::LocationGeocoding: getters over their data and
// the record pattern.
#include "engine/api/info/location.h"

#include "engine/api/info/location_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Emits the shared record code for the two location classes and reads single values out of their
// data through data_of. The header declares both instantiations extern, so code that includes it
// relies on the definitions here, and record_impl.h is included for them. Text getters return
// references into the record's data, not copies.
template class Record<Location>;
template class Record<LocationGeocoding>;
// A data member or a first virtual function added to the public class would change its size and
// stop the build here.
static_assert(sizeof(Location) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(LocationGeocoding) == sizeof(std::shared_ptr<void>));

// Returned unconverted: in the header's 100-nanosecond units, 10,000,000 is one second after the
// epoch, and dividing by 10,000 gives milliseconds.
std::uint64_t Location::timestamp() const {
    return pimpl::data_of(*this).timestamp;
}

LocationType Location::type() const {
    return pimpl::data_of(*this).type;
}

double Location::latitude() const {
    return pimpl::data_of(*this).latitude;
}

double Location::longitude() const {
    return pimpl::data_of(*this).longitude;
}

double Location::accuracy() const {
    return pimpl::data_of(*this).accuracy;
}

double Location::altitude() const {
    return pimpl::data_of(*this).altitude;
}

double Location::altitudeAccuracy() const {
    return pimpl::data_of(*this).altitudeAccuracy;
}

bool Location::fake() const {
    return pimpl::data_of(*this).fake;
}

const std::string& LocationGeocoding::country() const {
    return pimpl::data_of(*this).country;
}

const std::string& LocationGeocoding::aal1() const {
    return pimpl::data_of(*this).aal1;
}

const std::string& LocationGeocoding::aal2() const {
    return pimpl::data_of(*this).aal2;
}

const std::string& LocationGeocoding::locality() const {
    return pimpl::data_of(*this).locality;
}

const std::string& LocationGeocoding::fullAddress() const {
    return pimpl::data_of(*this).fullAddress;
}

}  // namespace zelto
