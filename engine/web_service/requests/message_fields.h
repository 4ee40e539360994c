// Field lists of the request records: each record's codec names its members
// once, as (JSON key, member) pairs in declaration order, and the two walkers
// below write and read the whole record from that one list. So writer and
// reader cannot drift apart, which the results queue relies on: a stored
// save-result document must read back into the record that was stored.
//
// A member of type std::optional<T> is optional on the wire: written only when
// engaged, read when its key is present (null empties it). Every other member
// is plain: always written, and its key is required when reading.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/runtime/json/field_access.h"

namespace web_service {

template <class Record, class Member>
struct MessageField {
    std::string_view key;
    Member Record::*member;
};

template <class Record, class Member>
constexpr MessageField<Record, Member> message_field(std::string_view key, Member Record::*member) {
    return {key, member};
}

namespace detail {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

template <class Member>
void write_member(nlohmann::json& target, std::string_view key, const Member& member) {
    if constexpr (is_optional_v<Member>) {
        utils::json::set_optional_field(target, key, member);
    } else {
        utils::json::set_field(target, key, member);
    }
}

template <class Member>
void read_member(const nlohmann::json& source, std::string_view key, Member& member) {
    if constexpr (is_optional_v<Member>) {
        utils::json::read_optional_field(source, key, member);
    } else {
        utils::json::read_field(source, key, member);
    }
}

}  // namespace detail

// Writes every member in list order. The first failure (a vocabulary value
// without a word, a non-object target) throws and leaves the members written
// before it in target.
template <class Record, class... Fields>
void write_message(nlohmann::json& target, const Record& record,
                   const std::tuple<Fields...>& fields) {
    std::apply(
        [&](const auto&... field) {
            (detail::write_member(target, field.key, record.*(field.member)), ...);
        },
        fields);
}

// Reads every member in list order into record; members whose keys are
// optional and missing keep what they hold. The first failure throws and
// leaves the members read before it changed.
template <class Record, class... Fields>
void read_message(const nlohmann::json& source, Record& record,
                  const std::tuple<Fields...>& fields) {
    std::apply(
        [&](const auto&... field) {
            (detail::read_member(source, field.key, record.*(field.member)), ...);
        },
        fields);
}

}  // namespace web_service
