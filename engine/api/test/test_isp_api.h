// zelto::TestIspApi: the ISP API part of a test, as the web service announced
// it, with the start and end calls once they were made;
// zelto::TestIspApiUrlResp: one such HTTP exchange. Members common to all
// records: engine/api/record/record.h (a view never extends the life of what
// it shows).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestIspApiUrlResp : public Record<TestIspApiUrlResp> {
public:
    using Record::Record;

    const std::string& url() const;     // address requested
    const std::string& method() const;  // HTTP method used
    // The reply's HTTP status (the whole code, 100 to 599); when no reply
    // came, 1 for a time-out and 2 for any other failure.
    std::uint16_t statusCode() const;
    // The reply's reason phrase, or "TIMEOUT" / "ERROR" when none came.
    const std::string& statusMessage() const;
    // The reply's header fields by name (empty when none came).
    const std::map<std::string, std::string>& headers() const;
    const std::string& body() const;  // the whole reply body (empty when none came)
    std::uint32_t time() const;       // request to outcome, whole ms; 0 on failure
};

class ZELTO_EXPORT TestIspApi : public Record<TestIspApi> {
public:
    using Record::Record;

    // The web service's announcement, as given (empty texts where it had none).
    const std::string& apiSpec() const;
    const std::string& ipv4() const;
    const std::string& ipv6() const;
    const std::string& authStatus() const;
    std::uint16_t authStatusCode() const;
    const std::string& authError() const;
    std::uint64_t authTime() const;
    // The start and end calls: empty until made, else views.
    std::optional<TestIspApiUrlResp> apiStartResp() const;
    std::optional<TestIspApiUrlResp> apiEndResp() const;
};

extern template class Record<TestIspApiUrlResp>;
extern template class Record<TestIspApi>;

}  // namespace zelto
