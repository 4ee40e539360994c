// Typed field access for every JSON codec of the engine: the web-service
// messages and the exported records read and write their fields through these
// helpers, so one rule decides for all documents which JSON kind a field type
// becomes, what an absent value looks like and how tolerant reading is.
//
// Writers
//   set_field(target, key, value)            builds the value first, then puts it
//                                            under key (a null target becomes an
//                                            object; any other non-object target
//                                            fails with type_error 305)
//   set_optional_field(target, key, opt)     nothing at all when opt is empty
// Written forms: bool as boolean, unsigned integers as unsigned numbers, signed
// ones as signed numbers, double/float as floating numbers, texts as strings,
// a text map as an object of strings, a vector as an array in order, and any
// other type through the library's adl_serializer (the records' to_json).
//
// Readers
//   read_value(node, target)                 null or [] gives T's default; else
//                                            the rule of T's kind (below)
//   read_field(object, key, target)          required key: type_error 304 when
//   read_required_field(...)                 object is none, out_of_range 403
//                                            when the key is missing
//   read_optional_field(object, key, opt)    missing key (or no object): opt
//                                            unchanged; null: emptied; anything
//                                            else: a default T, then read_value
// Kinds: numbers, bool and text use value_readers.h. A vector must be an array
// ("type must be array"); it is rebuilt element by element and replaces the
// target only when every element converted; number elements must be numbers or
// booleans, text elements strings, record elements are read into fresh default
// records. A list of records whose elements are all objects makes room for
// all of them at once; other lists grow as they are read. Received documents
// hold no array longer than kMaxListElements (parse_document.h refuses them
// before anything is built). A text map must be an object ("type must be
// object") of strings.
// Any other T is read in place through nlohmann::adl_serializer<T>::from_json
// (the record's from_json), so keys the node lacks keep the target's contents.
// An element type of another kind is read by an ADL-found
// read_list_element(const nlohmann::json&, E&) of its own namespace.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/json/json_errors.h"
#include "engine/runtime/json/value_readers.h"

namespace utils::json {

namespace detail {

template <class T>
inline constexpr bool is_vector_v = false;
template <class E, class A>
inline constexpr bool is_vector_v<std::vector<E, A>> = true;

template <class T>
inline constexpr bool is_text_map_v = std::is_same_v<T, std::map<std::string, std::string>>;

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, bool>;

template <class T>
nlohmann::json build_value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return nlohmann::json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return nlohmann::json(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        return nlohmann::json(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return nlohmann::json(static_cast<std::int64_t>(value));
    } else if constexpr (TextLike<T>) {
        return nlohmann::json(std::string(std::string_view(value)));
    } else if constexpr (is_text_map_v<T>) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [name, text] : value) {
            object[name] = text;
        }
        return object;
    } else if constexpr (is_vector_v<T>) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(build_value(element));
        }
        return array;
    } else {
        nlohmann::json built;
        nlohmann::adl_serializer<T>::to_json(built, value);
        return built;
    }
}

bool is_empty_marker(const nlohmann::json& node);

// Elements that a list makes room for before reading; beyond it the list grows
// as elements are read, so that a list failing at an early element has cost
// little.
inline constexpr std::size_t kListReserveLimit = 16;

// Whether a list makes room for every element of `node` up front. A record
// element may be far larger than its JSON node (a record of hundreds of bytes
// for a 16-byte null), so only a list of records whose elements are all
// objects, each of which costs the document a map of its own, does: growing
// by doubling held up to three times the records' size while they moved.
template <class E>
bool reserve_whole_list(const nlohmann::json& node) {
    if constexpr (std::is_class_v<E> && !std::is_same_v<E, std::string>) {
        return std::all_of(node.begin(), node.end(),
                           [](const nlohmann::json& item) { return item.is_object(); });
    } else {
        return false;
    }
}

template <class E>
void read_element(const nlohmann::json& node, E& element) {
    if constexpr (std::is_same_v<E, bool>) {
        if (!node.is_boolean()) {
            throw_type_mismatch("boolean", node);
        }
        element = node.get<bool>();
    } else if constexpr (Number<E>) {
        if (!node.is_number() && !node.is_boolean()) {
            throw_type_mismatch("number", node);
        }
        read_number(node, element);
    } else if constexpr (std::is_same_v<E, std::string>) {
        if (!node.is_string()) {
            throw_type_mismatch("string", node);
        }
        element = node.get_ref<const std::string&>();
    } else if constexpr (std::is_class_v<E> && std::is_default_constructible_v<E>) {
        // element arrives freshly default-constructed (read_list)
        nlohmann::adl_serializer<E>::from_json(node, element);
    } else {
        read_list_element(node, element);  // the element type's own rule, found by ADL
    }
}

template <class V>
void read_list(const nlohmann::json& node, V& target) {
    if (!node.is_array()) {
        throw_type_mismatch("array", node);
    }
    V list;
    list.reserve(reserve_whole_list<typename V::value_type>(node)
                     ? node.size()
                     : std::min<std::size_t>(node.size(), kListReserveLimit));
    for (const auto& item : node) {
        read_element(item, list.emplace_back());
    }
    target = std::move(list);
}

void read_text_map(const nlohmann::json& node, std::map<std::string, std::string>& target);

}  // namespace detail

template <class T>
void set_field(nlohmann::json& target, std::string_view key, const T& value) {
    nlohmann::json built = detail::build_value(value);
    target[key] = std::move(built);
}

template <class T>
void set_optional_field(nlohmann::json& target, std::string_view key,
                        const std::optional<T>& value) {
    if (value) {
        set_field(target, key, *value);
    }
}

template <class T>
void read_value(const nlohmann::json& node, T& target) {
    if (detail::is_empty_marker(node)) {
        target = T{};
    } else if constexpr (std::is_same_v<T, bool>) {
        read_bool(node, target);
    } else if constexpr (detail::Number<T>) {
        read_number(node, target);
    } else if constexpr (std::is_same_v<T, std::string>) {
        read_string(node, target);
    } else if constexpr (detail::is_vector_v<T>) {
        detail::read_list(node, target);
    } else if constexpr (detail::is_text_map_v<T>) {
        detail::read_text_map(node, target);
    } else {
        nlohmann::adl_serializer<T>::from_json(node, target);
    }
}

template <class T>
void read_field(const nlohmann::json& object, std::string_view key, T& target) {
    read_value(object.at(key), target);
}

// The name the web-service records use for read_field.
template <class T>
void read_required_field(const nlohmann::json& object, std::string_view key, T& target) {
    read_field(object, key, target);
}

template <class T>
void read_optional_field(const nlohmann::json& object, std::string_view key,
                         std::optional<T>& target) {
    if (!object.is_object()) {
        return;
    }
    const auto member = object.find(key);
    if (member == object.end()) {
        return;
    }
    target.reset();
    if (member->is_null()) {
        return;
    }
    read_value(*member, target.emplace());
}

}  // namespace utils::json
