// zelto::TestConfigBrowse: the browse test's settings: its time budget, the
// time-outs and pacing of page loads and the pages themselves. Held inside a
// TestConfig and reached as a view through its browse(); can also be built on
// its own. How settings, their Auto flags and setters behave:
// engine/api/test_config/test_config.h. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestConfigBrowse : public Record<TestConfigBrowse> {
public:
    using Record::Record;

    // Budget of the whole browse test in ms; pages not started within it are
    // skipped (default 30000).
    std::uint32_t globalTimeout() const;
    bool globalTimeoutAuto() const;
    void setGlobalTimeout(std::uint32_t value);
    void setGlobalTimeoutAuto(bool automatic);

    // Time-out of one page load in ms (default 10000).
    std::uint32_t urlTimeout() const;
    bool urlTimeoutAuto() const;
    void setUrlTimeout(std::uint32_t value);
    void setUrlTimeoutAuto(bool automatic);

    // Time-out of a page's first contentful paint in ms (default 0).
    std::uint32_t fcpTimeout() const;
    bool fcpTimeoutAuto() const;
    void setFcpTimeout(std::uint32_t value);
    void setFcpTimeoutAuto(bool automatic);

    // Pause after a page before the next in ms (default 500).
    std::uint32_t idleTimeBeforeNextUrl() const;
    bool idleTimeBeforeNextUrlAuto() const;
    void setIdleTimeBeforeNextUrl(std::uint32_t value);
    void setIdleTimeBeforeNextUrlAuto(bool automatic);

    // Least time between the starts of two pages in ms (default 0).
    std::uint32_t minTimeBetweenUrlsStarts() const;
    bool minTimeBetweenUrlsStartsAuto() const;
    void setMinTimeBetweenUrlsStarts(std::uint32_t value);
    void setMinTimeBetweenUrlsStartsAuto(bool automatic);

    // Pages to load, in order (default none); the setter replaces the list.
    const std::vector<std::string>& urls() const;
    bool urlsAuto() const;
    void setUrls(const std::vector<std::string>& value);
    void setUrlsAuto(bool automatic);
};

extern template class Record<TestConfigBrowse>;

}  // namespace zelto
