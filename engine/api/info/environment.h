// zelto::Environment: the conditions of a test at one moment (its start or its
// end): a battery level, whether the battery charges, and a free metadata text
// that the host supplies when the engine asks for it. A test result carries
// one for each moment. Members common to all records: engine/api/record/record.h.
#pragma once

#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT Environment : public Record<Environment> {
public:
    using Record::Record;

    // Battery level; only records read from JSON carry one (its scale is the
    // host's business), engine-built ones hold 0.
    double batteryLevel() const;
    // The battery is charging; false in engine-built records.
    bool batteryCharging() const;
    // The host's metadata text for this moment of the test.
    const std::string& metadata() const;
};

extern template class Record<Environment>;

}  // namespace zelto
