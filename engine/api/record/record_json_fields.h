// Field codecs of the exported records: how one field of a data struct becomes
// one member of its JSON object and back. The records' to_json and from_json
// (record_json.h) call them once per entry of the field list.
//
// Writing (write_json_field): every kind as utils::json::set_field writes it,
// except that an enumeration is written as its 32-bit code taken as unsigned
// (a signed JSON integer, never negative), a list of enumerations as an array
// of such codes, and an empty optional record writes no key at all.
//
// Reading (read_json_field): only when the JSON value is an object that holds
// the key; otherwise the field keeps what it holds (its default, since records
// are read into default data). A present member is read by
//   enumeration         number: its integer value cut to 32 bits (floating
//                       truncated first); null or [] the code 0; anything else
//                       "type must be number, but is <kind>"; no check of the
//                       code against the enumerators
//   optional record     null empties it; anything else gives fresh default data
//                       read by the nested-record rule
//   list of records     null or [] empties it; an array of objects only, each
//                       read into fresh default data (any other element:
//                       "type must be object, but is <kind>", nothing built);
//                       anything else "type must be array, but is <kind>"
//   everything else     utils::json::read_value (field_access.h): lenient
//                       numbers, flags and texts; null or [] resets a nested
//                       record to its defaults, anything else is read into it
//                       in place; lists and maps replaced as a whole
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/runtime/json/field_access.h"
#include "engine/runtime/json/json_errors.h"

namespace zelto::pimpl {

namespace detail {

template <class T>
concept Enumeration = std::is_enum_v<T>;

template <Enumeration E>
std::int64_t enum_json_code(E value) {
    return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<E>>(value));
}

// The enumeration rule without the empty-value case (list elements).
template <Enumeration E>
E enum_from_number(const nlohmann::json& node) {
    std::int32_t code = 0;
    if (!node.is_number()) {
        utils::json::throw_type_mismatch("number", node);
    }
    utils::json::read_number(node, code);  // cut to 32 bits, floating truncated first
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(code));
}

template <Enumeration E>
void read_enum(const nlohmann::json& node, E& target) {
    if (node.is_null() || (node.is_array() && node.empty())) {
        target = static_cast<E>(0);
        return;
    }
    target = enum_from_number<E>(node);
}

template <class T>
struct is_enum_vector : std::false_type {};
template <Enumeration E, class A>
struct is_enum_vector<std::vector<E, A>> : std::true_type {};

template <class T>
struct is_record_vector : std::false_type {};
template <ListedRecord R, class A>
struct is_record_vector<std::vector<R, A>> : std::true_type {};

// Every element of a list of records must be an object. Checked before the
// first element is built: otherwise each stray number would become a default
// record, and a short text of zeros a list far larger than itself.
inline void require_object_elements(const nlohmann::json& list) {
    if (!list.is_array()) {
        return;  // read_value gives null and [] their meaning and refuses the rest
    }
    for (const auto& element : list) {
        if (!element.is_object()) {
            utils::json::throw_type_mismatch("object", element);
        }
    }
}

}  // namespace detail

template <class Member>
void write_json_field(nlohmann::json& object, std::string_view key, const Member& field) {
    if constexpr (detail::Enumeration<Member>) {
        utils::json::set_field(object, key, detail::enum_json_code(field));
    } else if constexpr (detail::is_enum_vector<Member>::value) {
        std::vector<std::int64_t> codes;
        codes.reserve(field.size());
        for (auto code : field) {
            codes.push_back(detail::enum_json_code(code));
        }
        utils::json::set_field(object, key, codes);
    } else if constexpr (detail::is_optional<Member>::value) {
        if (field) {
            write_json_field(object, key, *field);
        }
    } else {
        utils::json::set_field(object, key, field);
    }
}

// One present member into one field, by the field's kind (see the top).
template <class Member>
void read_json_value(const nlohmann::json& value, Member& field) {
    if constexpr (detail::Enumeration<Member>) {
        detail::read_enum(value, field);
    } else if constexpr (detail::is_enum_vector<Member>::value) {
        if (value.is_null() || (value.is_array() && value.empty())) {
            field.clear();
            return;
        }
        if (!value.is_array()) {
            utils::json::throw_type_mismatch("array", value);
        }
        Member codes;
        codes.reserve(value.size());
        for (const auto& item : value) {
            codes.push_back(detail::enum_from_number<typename Member::value_type>(item));
        }
        field = std::move(codes);
    } else if constexpr (detail::is_optional<Member>::value) {
        field.reset();
        if (!value.is_null()) {
            read_json_value(value, field.emplace());
        }
    } else {
        if constexpr (detail::is_record_vector<Member>::value) {
            detail::require_object_elements(value);
        }
        utils::json::read_value(value, field);
    }
}

template <class Member>
void read_json_field(const nlohmann::json& object, std::string_view key, Member& field) {
    if (!object.is_object()) {
        return;
    }
    const auto member = object.find(key);
    if (member != object.end()) {
        read_json_value(*member, field);
    }
}

}  // namespace zelto::pimpl
