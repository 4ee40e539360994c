// Lenient readers of single JSON values, shared by the web-service messages and
// the exported records. The web service does not keep to one JSON kind per
// field, so a number may arrive as text, a flag as text of digits, a text field
// as an object. Each reader converts what it can and throws the library's
// type_error 302 (or the decimal conversion errors of decimal_text.h) for the
// rest. The target is written only when the reader returns normally.
//
// Number rule, by the node's kind:
//   string         integers: parse_integer_text, then cut to the width (low bits)
//                  double/float: parse_floating_text (float narrows afterwards)
//   null, []       0
//   boolean        1 or 0 for targets narrower than 64 bits and float;
//                  "type must be number" for 64-bit integers and double
//   integer        cut to the width (low bits); converted for double/float
//   floating       truncated toward zero, then cut; as is for double/float
//   anything else  "type must be number, but is <kind>"
// A floating number beyond the range of the integer it is truncated to
// saturates at that range before the cut.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace utils::json {

void read_number(const nlohmann::json& node, std::uint8_t& target);
void read_number(const nlohmann::json& node, std::uint16_t& target);
void read_number(const nlohmann::json& node, std::uint32_t& target);
void read_number(const nlohmann::json& node, std::uint64_t& target);
void read_number(const nlohmann::json& node, std::int8_t& target);
void read_number(const nlohmann::json& node, std::int16_t& target);
void read_number(const nlohmann::json& node, std::int32_t& target);
void read_number(const nlohmann::json& node, std::int64_t& target);
void read_number(const nlohmann::json& node, double& target);
void read_number(const nlohmann::json& node, float& target);

// The required-key form: type_error 304 "cannot use at() with <kind>" when the
// node is no object, out_of_range 403 "key '<key>' not found" when the key is
// missing, then read_number on the member.
template <class Number>
void read_number_field(const nlohmann::json& object, std::string_view key, Number& target) {
    read_number(object.at(key), target);
}

// A string as it is; an object as its compact text (compact_text.h); null or
// [] as empty text; anything else "type must be string, but is <kind>".
void read_string(const nlohmann::json& node, std::string& target);

// A boolean as it is; a string by parse_integer_text, true when not 0; null or
// [] false; anything else (numbers too) "type must be boolean, but is <kind>".
void read_bool(const nlohmann::json& node, bool& target);

}  // namespace utils::json
