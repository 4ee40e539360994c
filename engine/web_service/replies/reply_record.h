// The pattern every web-service reply record follows. A record is a plain
// struct in namespace web_service (or a namespace below it) that derives from
// web_service::ReplyRecord and lists its fields once, next to the struct:
//
//     struct Terminal : ReplyRecord {
//         std::string manufacturer;
//         ...
//     };
//     constexpr auto reply_fields(std::type_identity<Terminal>) {
//         return std::tuple{field("Manufacturer", &Terminal::manufacturer), ...};
//     }
//
// in the order in which the reply's keys are read. The field's type says how
// its key is read: a std::optional member is an optional key, anything else a
// required one.
//
//   from_json(object, record)   the library hook: reads every listed key, in
//                               list order, and stops at the first failure
//   required key                type_error 304 "cannot use at() with <kind>"
//                               when object is none, out_of_range 403 "key
//                               '<key>' not found" when missing; null or []
//                               gives the member's default
//   optional key                missing (or no object): unchanged; null:
//                               emptied; anything else, [] included: a present
//                               default value read from the node
// Single values, lists, text maps and nested records are read by
// utils::json::read_value (lenient numbers, flags and texts); enumerations by
// their vocabulary's hook; std::variant members by read_variant (one_of.h).
// Keys are matched exactly, case included; keys not listed are ignored.
//
// Records carry no other default than "every member empty", and they move but
// do not copy: a reply travels by move from the decoder to its consumer and
// never shares storage with the record it came from.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/runtime/json/field_access.h"
#include "engine/web_service/replies/one_of.h"

namespace web_service {

// Base of every reply record. Besides making records move-only, its namespace
// makes the hooks below reachable by argument-dependent lookup from records
// declared in nested namespaces (web_service::hello::Response and the like).
struct ReplyRecord {
    ReplyRecord() = default;
    ReplyRecord(ReplyRecord&&) = default;
    ReplyRecord& operator=(ReplyRecord&&) = default;
    ReplyRecord(const ReplyRecord&) = delete;
    ReplyRecord& operator=(const ReplyRecord&) = delete;
    ~ReplyRecord() = default;
};

// One entry of a field list: the reply key and the member it fills.
using zelto::pimpl::field;

template <class R>
concept ListedReply = std::is_base_of_v<ReplyRecord, R> && requires {
    reply_fields(std::type_identity<R>{});
};

namespace reply_detail {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

template <class T>
inline constexpr bool is_optional_one_of_v = false;
template <class T>
inline constexpr bool is_optional_one_of_v<std::optional<T>> = is_variant_v<T>;

inline bool is_empty_marker(const nlohmann::json& node) {
    return node.is_null() || (node.is_array() && node.empty());
}

// A one-of value: null or [] give the first alternative at its default.
template <class Variant>
void read_one_of(const nlohmann::json& node, Variant& target) {
    if (is_empty_marker(node)) {
        target = Variant{};
        return;
    }
    read_variant(node, target);
}

template <class Member>
void read_reply_field(const nlohmann::json& object, std::string_view key, Member& member) {
    if constexpr (is_optional_one_of_v<Member>) {
        if (!object.is_object()) {
            return;
        }
        const auto found = object.find(key);
        if (found == object.end()) {
            return;
        }
        member.reset();
        if (!found->is_null()) {
            read_one_of(*found, member.emplace());
        }
    } else if constexpr (is_optional_v<Member>) {
        utils::json::read_optional_field(object, key, member);
    } else if constexpr (is_variant_v<Member>) {
        read_one_of(object.at(key), member);
    } else {
        utils::json::read_required_field(object, key, member);
    }
}

}  // namespace reply_detail

// Calls visit(field) for every entry of R's list, in list order.
template <ListedReply R, class Visit>
constexpr void for_each_reply_field(Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields), ...); },
               reply_fields(std::type_identity<R>{}));
}

template <ListedReply R>
void from_json(const nlohmann::json& object, R& record) {
    for_each_reply_field<R>([&](const auto& field) {
        reply_detail::read_reply_field(object, field.key, field.of(record));
    });
}

// Member-wise equality over the field list.
template <ListedReply R>
bool operator==(const R& left, const R& right) {
    bool equal = true;
    for_each_reply_field<R>(
        [&](const auto& field) { equal = equal && field.of(left) == field.of(right); });
    return equal;
}

}  // namespace web_service
