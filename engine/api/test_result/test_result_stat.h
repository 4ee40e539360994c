// zelto::TestResultStat: one row of the web service's statistics for an area
// (the user's country or region): how one ISP performs on average. Only the
// web service's reply to a saved result fills rows. Members common to all
// records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestResultStat : public Record<TestResultStat> {
public:
    using Record::Record;

    // When the row was last updated, seconds since 1970-01-01 00:00 UTC.
    std::uint64_t lastUpdate() const;
    std::uint32_t samples() const;        // number of results behind the row
    const std::string& isp() const;       // the ISP's name
    const std::string& ispColor() const;  // the ISP's display colour
    double scoreAverage() const;          // average score
    double downloadAverage() const;       // average download rate
    double uploadAverage() const;         // average upload rate
    double browseAverage() const;         // average browse performance rate
    double streamAverage() const;         // average stream performance rate
};

extern template class Record<TestResultStat>;

}  // namespace zelto
