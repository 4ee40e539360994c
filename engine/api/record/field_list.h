// Field lists: the one description of a record's data that every generic
// operation walks. A data struct in zelto::pimpl declares its fields once,
//
//     constexpr auto record_fields(std::type_identity<Environment>) {
//         return std::tuple{field("batteryLevel", &Environment::batteryLevel),
//                           field("batteryCharging", &Environment::batteryCharging),
//                           field("metadata", &Environment::metadata)};
//     }
//
// next to the struct (found by argument-dependent lookup), in the struct's
// declaration order and without `editable`. JSON writing and reading, the
// editable flag, the class API and the C interface all walk this list, so a
// field added here is carried everywhere.
//
// A field's type decides how it is carried: text, bool, integers, double,
// enumerations, another listed record (nested by value), std::optional of one,
// std::vector of records, texts or numbers, std::map of text to text.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zelto::pimpl {

// One entry of a field list: the JSON key (also the getter's name) and the
// member it names.
template <class Data, class Member>
struct Field {
    using data_type = Data;
    using member_type = Member;

    std::string_view key;
    Member Data::*member;

    constexpr Member& of(Data& data) const { return data.*member; }
    constexpr const Member& of(const Data& data) const { return data.*member; }
};

template <class Data, class Member>
constexpr Field<Data, Member> field(std::string_view key, Member Data::*member) {
    return {key, member};
}

// A data struct with a field list and the trailing `editable` flag.
template <class Data>
concept ListedRecord = requires(Data& data) {
    record_fields(std::type_identity<Data>{});
    { data.editable } -> std::convertible_to<bool>;
};

template <ListedRecord Data>
constexpr auto fields_of() {
    return record_fields(std::type_identity<Data>{});
}

// Calls visit(field) for every entry of Data's list, in declaration order.
template <ListedRecord Data, class Visit>
constexpr void for_each_field(Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields), ...); }, fields_of<Data>());
}

template <ListedRecord Data>
constexpr std::size_t field_count() {
    return std::tuple_size_v<decltype(fields_of<Data>())>;
}

namespace detail {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

// The held type of an optional and the element type of a vector; void for
// anything else.
template <class T>
struct optional_value {
    using type = void;
};
template <class T>
struct optional_value<std::optional<T>> {
    using type = T;
};
template <class T>
using optional_value_t = typename optional_value<T>::type;

template <class T>
struct vector_value {
    using type = void;
};
template <class T, class A>
struct vector_value<std::vector<T, A>> {
    using type = T;
};
template <class T>
using vector_value_t = typename vector_value<T>::type;

}  // namespace detail

// Sets `editable` on data and on every record nested in it: each nested record,
// each present optional, each element of each list of records, recursively.
template <ListedRecord Data>
void set_editable(Data& data, bool editable);

namespace detail {

template <class Member>
void set_editable_member(Member& member, bool editable) {
    if constexpr (ListedRecord<Member>) {
        set_editable(member, editable);
    } else if constexpr (is_optional<Member>::value) {
        if (member) {
            set_editable_member(*member, editable);
        }
    } else if constexpr (is_vector<Member>::value) {
        if constexpr (ListedRecord<typename Member::value_type>) {
            for (auto& element : member) {
                set_editable(element, editable);
            }
        }
    }
}

}  // namespace detail

template <ListedRecord Data>
void set_editable(Data& data, bool editable) {
    for_each_field<Data>(
        [&](const auto& field) { detail::set_editable_member(field.of(data), editable); });
    data.editable = editable;
}

}  // namespace zelto::pimpl
