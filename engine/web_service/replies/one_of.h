// One-of values of web-service replies: a field that holds exactly one of a
// fixed list of alternatives (std::variant), the alternative chosen by the
// JSON kind of the node.
//
//   read_variant(node, target)   the first alternative, in declaration order,
//                                that accepts the node's kind is read:
//                                  a record       an object, read into a fresh
//                                                 default record
//                                  text           a string, copied
//                                  int32          a signed or unsigned integer
//                                                 (not a floating number), its
//                                                 low 32 bits
//                                none accepts: std::runtime_error "none of the
//                                variant types matching with json node"
// null and [] never reach it: the field readers settle them first. When the
// record alternative fails to read, target keeps what it held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace web_service {

namespace reply_detail {

template <class T>
inline constexpr bool is_variant_v = false;
template <class... Alternatives>
inline constexpr bool is_variant_v<std::variant<Alternatives...>> = true;

template <class A>
bool accepts_kind(const nlohmann::json& node) {
    if constexpr (std::is_same_v<A, std::string>) {
        return node.is_string();
    } else if constexpr (std::is_same_v<A, std::int32_t>) {
        return node.is_number_integer();
    } else {
        static_assert(std::is_class_v<A>, "a one-of alternative is text, int32 or a record");
        return node.is_object();
    }
}

template <class A>
A read_alternative(const nlohmann::json& node) {
    if constexpr (std::is_same_v<A, std::string>) {
        return node.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<A, std::int32_t>) {
        // the low 32 bits of the JSON integer, whichever sign it was stored with
        const auto bits = node.is_number_unsigned()
                              ? node.get<std::uint64_t>()
                              : static_cast<std::uint64_t>(node.get<std::int64_t>());
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    } else {
        A record;
        nlohmann::adl_serializer<A>::from_json(node, record);
        return record;
    }
}

template <std::size_t I, class Variant>
bool try_alternative(const nlohmann::json& node, Variant& target) {
    using A = std::variant_alternative_t<I, Variant>;
    if (!accepts_kind<A>(node)) {
        return false;
    }
    A value = read_alternative<A>(node);
    if (target.index() == I) {
        std::get<I>(target) = std::move(value);
    } else {
        target.template emplace<I>(std::move(value));
    }
    return true;
}

}  // namespace reply_detail

template <class... Alternatives>
void read_variant(const nlohmann::json& node, std::variant<Alternatives...>& target) {
    const bool read = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (reply_detail::try_alternative<I>(node, target) || ...);
    }
    (std::index_sequence_for<Alternatives...>{});
    if (!read) {
        throw std::runtime_error("none of the variant types matching with json node");
    }
}

}  // namespace web_service
