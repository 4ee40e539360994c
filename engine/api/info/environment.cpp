// zelto::Environment: getters over its data and the record pattern.
#include "engine/api/info/environment.h"

#include "engine/api/info/environment_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Supplies the members that environment.h declares as instantiated elsewhere; without this line,
// files using them could fail to link.
template class Record<Environment>;
static_assert(sizeof(Environment) == sizeof(std::shared_ptr<void>));

double Environment::batteryLevel() const {
    return pimpl::data_of(*this).batteryLevel;
}

bool Environment::batteryCharging() const {
    return pimpl::data_of(*this).batteryCharging;
}

// The reference points into the record's data, so copy the text to keep it longer.
const std::string& Environment::metadata() const {
    return pimpl::data_of(*this).metadata;
}

}  // namespace zelto
