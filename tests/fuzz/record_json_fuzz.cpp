// The exported records' JSON (fromJson and toJson). Input: one byte that
// picks the record class, then the JSON text given to fromJson.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/api/info/device.h"
#include "engine/api/info/environment.h"
#include "engine/api/info/info.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/info/location.h"
#include "engine/api/network/network.h"
#include "engine/api/test/test.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_result/test_result.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;

bool has_null(const nlohmann::json& node) {
    if (node.is_null()) {
        return true;
    }
    if (node.is_structured()) {
        for (const auto& child : node) {
            if (has_null(child)) {
                return true;
            }
        }
    }
    return false;
}

// A record reads any text without throwing; what it accepted it writes as
// JSON that it reads back to the same JSON.
template <class R>
void read_and_write(const std::string& text) {
    R record;
    const std::string defaults = record.toJson();
    if (!record.fromJson(text)) {
        check(record.toJson() == defaults, "a refused text leaves the record unchanged");
        return;
    }
    const std::string written = record.toJson();
    check(!written.starts_with("<error"), "an accepted record writes its JSON");
    check(record.copy().toJson() == written, "a copy writes the same JSON");
    R again;
    check(again.fromJson(written), "a record reads its own JSON");
    const std::string rewritten = again.toJson();
    if (!has_null(nlohmann::json::parse(written))) {
        check(rewritten == written, "the JSON of a record survives a round trip");
        return;
    }
    // NaN and infinities (read from "nan", "inf" or a number beyond a float)
    // have no JSON number: they are written as null, which reads as 0. From
    // the second writing on the JSON is stable.
    R third;
    check(third.fromJson(rewritten) && third.toJson() == rewritten,
          "the JSON of a record survives a round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 10) {
        case 0:
            read_and_write<zelto::Environment>(text);
            break;
        case 1:
            read_and_write<zelto::Device>(text);
            break;
        case 2:
            read_and_write<zelto::Info>(text);
            break;
        case 3:
            read_and_write<zelto::InfoPool>(text);
            break;
        case 4:
            read_and_write<zelto::Location>(text);
            break;
        case 5:
            read_and_write<zelto::LocationGeocoding>(text);
            break;
        case 6:
            read_and_write<zelto::Network>(text);
            break;
        case 7:
            read_and_write<zelto::Test>(text);
            break;
        case 8:
            read_and_write<zelto::TestConfig>(text);
            break;
        case 9:
            read_and_write<zelto::TestResult>(text);
            break;
    }
    return 0;
}
