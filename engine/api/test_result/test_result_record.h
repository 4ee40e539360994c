// zelto::TestResultRecord: the best value the web service holds for an area
// (the user's country or region), for comparison with a saved result. Only
// the web service's reply to a saved result fills it. Members common to all
// records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestResultRecord : public Record<TestResultRecord> {
public:
    using Record::Record;

    // When the web service last updated the record, seconds since
    // 1970-01-01 00:00 UTC.
    std::uint64_t lastUpdate() const;
    const std::string& isp() const;  // the ISP that holds the record
    double value() const;            // the record value
};

extern template class Record<TestResultRecord>;

}  // namespace zelto
