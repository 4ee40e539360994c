// Helpers of the request tests: a record's body as the compact text the
// client sends, a record read back from its body, and the text of whatever a
// call throws.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/json/compact_text.h"

namespace request_test {

template <class Record>
std::string body_text(const Record& record) {
    nlohmann::json body;
    to_json(body, record);
    return utils::json::compact_text(body);
}

template <class Record>
Record read_back(const std::string& text) {
    Record record{};
    from_json(nlohmann::json::parse(text), record);
    return record;
}

template <class Fn>
std::string failure_of(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

}  // namespace request_test
