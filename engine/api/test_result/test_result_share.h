// zelto::TestResultShare: the links under which a saved result can be shown
// and shared. Only the web service's reply to a saved result fills them; a
// result that was never saved has none (TestResult::share() is empty).
// Members common to all records: engine/api/record/record.h.
#pragma once

#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestResultShare : public Record<TestResultShare> {
public:
    using Record::Record;

    const std::string& resultUrl() const;    // page of the saved result
    const std::string& pictureUrl() const;   // picture of the result for sharing
    const std::string& facebookUrl() const;  // picture link for one social network
    const std::string& twitterUrl() const;   // link for another social network
};

extern template class Record<TestResultShare>;

}  // namespace zelto
