// The record functions of the C interface: the family lists of zelto.h
// expanded into definitions, one macro per kind of field, each a call of its
// operation in c_records.h.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/api/c/c_records.h"
#include "engine/api/c/zelto.h"

namespace zelto::c_api {

// Gives a C host a heap copy of the text with a terminator added. The length comes from the view,
// so a NUL inside the text is copied too, though C string functions will stop at it. Null means
// that memory ran out and nothing else: an empty text still gets a buffer of one byte.
char* make_c_string(std::string_view text) noexcept {
    // malloc rather than new, because zelto.h tells the host to release returned texts with
    // free(). The extra byte is for the terminator: "abc" takes 4 bytes, with the NUL at index 3.
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    std::memcpy(buffer, text.data(), text.size());
    // A string_view promises no terminator after its last character, so it is written here and not
    // copied from the source.
    buffer[text.size()] = '\0';
    return buffer;
}

}  // namespace zelto::c_api

// The macros expand at global scope, after the namespace above has closed, so each operation needs
// its full name.
#define ZELTO_C_OP ::zelto::c_api
// Works only where the handle parameter is called `record`, so every function made below must keep
// that name for the handle it reads or changes.
#define ZELTO_C_DATA ZELTO_C_OP::data_of(record)

// Every function made here and below is noexcept: an exception leaving an operation would end the
// process, so the operations must turn failures into results themselves.
#define ZELTO_C_DEFINE_COMMON(family, Class)                                             \
    zelto_##family* zelto_##family##_copy(const zelto_##family* record) noexcept {       \
        return ZELTO_C_OP::copy_record(record);                                          \
    }                                                                                    \
    void zelto_##family##_free(zelto_##family* record) noexcept {                        \
        ZELTO_C_OP::free_record(record);                                                 \
    }                                                                                    \
    char* zelto_##family##_to_json(const zelto_##family* record) noexcept {              \
        return ZELTO_C_OP::record_to_json(record);                                       \
    }                                                                                    \
    bool zelto_##family##_from_json(zelto_##family* record, const char* text) noexcept { \
        return ZELTO_C_OP::record_from_json(record, text);                               \
    }

// `expression` is pasted into the body and may therefore use `record`, which does not exist where
// the caller writes it. Its commas must stay inside parentheses, or the preprocessor would split
// it into further arguments.
#define ZELTO_C_DEFINE_GET(family, field, result, expression)                        \
    result ZELTO_C_NAME(family, field, get)(const zelto_##family* record) noexcept { \
        return expression;                                                           \
    }
// `member` is pasted after `->`, so it can be a path: the setting lists pass `member.value` to
// reach the vector inside the setting.
#define ZELTO_C_DEFINE_SIZE(family, field, member)                                      \
    uint32_t ZELTO_C_NAME(family, field, size)(const zelto_##family* record) noexcept { \
        return ZELTO_C_OP::size(ZELTO_C_DATA->member);                                  \
    }
// Shares the verb `get` with ZELTO_C_DEFINE_GET. Functions with C linkage cannot be overloaded, so
// a field uses one or the other. `expression` may use `index` as well as `record`.
#define ZELTO_C_DEFINE_GET_AT(family, field, element, expression)          \
    element ZELTO_C_NAME(family, field, get)(const zelto_##family* record, \
                                             uint32_t index) noexcept {    \
        return expression;                                                 \
    }
// The setter hands over the record as well as the setting, because the editable flag that decides
// whether a setter acts belongs to the record. The getter needs only the setting.
#define ZELTO_C_DEFINE_AUTO(family, field, member)                                                 \
    bool ZELTO_C_NAME(family, field, auto_get)(const zelto_##family* record) noexcept {            \
        return ZELTO_C_DATA->member.automatic;                                                     \
    }                                                                                              \
    void ZELTO_C_NAME(family, field, auto_set)(zelto_##family * record, bool automatic) noexcept { \
        ZELTO_C_OP::set_automatic(*ZELTO_C_DATA, ZELTO_C_DATA->member, automatic);                 \
    }
// The result is void, so a host is not told when a record that is not editable ignores the value.
#define ZELTO_C_DEFINE_SET(family, field, argument, operation)                                \
    void ZELTO_C_NAME(family, field, set)(zelto_##family * record, argument value) noexcept { \
        operation;                                                                            \
    }
// The edits receive the list's setting without its record, which is why they work whatever the
// editable flag says. The indexed getter is left to the caller, since texts and plain values are
// read by different operations. `set` takes an index here, so such a field cannot also use
// ZELTO_C_DEFINE_SET.
#define ZELTO_C_DEFINE_EDITABLE_LIST(family, field, member, element, argument)                   \
    ZELTO_C_DEFINE_SIZE(family, field, member.value)                                             \
    bool ZELTO_C_NAME(family, field, append)(zelto_##family * record, argument value) noexcept { \
        return ZELTO_C_OP::append<argument>(ZELTO_C_DATA->member, value);                        \
    }                                                                                            \
    bool ZELTO_C_NAME(family, field, set)(zelto_##family * record, uint32_t index,               \
                                          argument value) noexcept {                             \
        return ZELTO_C_OP::set_at<argument>(ZELTO_C_DATA->member, index, value);                 \
    }                                                                                            \
    bool ZELTO_C_NAME(family, field, erase)(zelto_##family * record, uint32_t index) noexcept {  \
        return ZELTO_C_OP::erase_at(ZELTO_C_DATA->member, index);                                \
    }                                                                                            \
    ZELTO_C_DEFINE_AUTO(family, field, member)

#define ZELTO_C_DEFINE_VALUE(family, field, member, type) \
    ZELTO_C_DEFINE_GET(family, field, type, ZELTO_C_OP::value<type>(ZELTO_C_DATA->member))
// `type` only selects the C++ enumeration for the conversion; the host sees a uint32_t.
#define ZELTO_C_DEFINE_ENUM(family, field, member, type) \
    ZELTO_C_DEFINE_GET(family, field, uint32_t,          \
                       ZELTO_C_OP::code<::zelto::type>(ZELTO_C_DATA->member))
#define ZELTO_C_DEFINE_TEXT(family, field, member, type) \
    ZELTO_C_DEFINE_GET(family, field, const char*, ZELTO_C_OP::text(ZELTO_C_DATA->member))
// `nested` is a family name, not a C++ class: info_app becomes zelto_info_app*. The handle is
// borrowed from the parent and must not be freed.
#define ZELTO_C_DEFINE_RECORD(family, field, member, nested) \
    ZELTO_C_DEFINE_GET(family, field, zelto_##nested*,       \
                       ZELTO_C_OP::nested_record<zelto_##nested>(ZELTO_C_DATA->member))
#define ZELTO_C_DEFINE_OPTIONAL(family, field, member, nested) \
    ZELTO_C_DEFINE_GET(family, field, zelto_##nested*,         \
                       ZELTO_C_OP::optional_nested<zelto_##nested>(ZELTO_C_DATA->member))
#define ZELTO_C_DEFINE_TEXT_LIST(family, field, member, type) \
    ZELTO_C_DEFINE_SIZE(family, field, member)                \
    ZELTO_C_DEFINE_GET_AT(family, field, const char*,         \
                          ZELTO_C_OP::text_at(ZELTO_C_DATA->member, index))
// Hands out a pointer so that null can mean "out of range" while 0 remains an ordinary element:
// with two opened ports, index 1 gives a pointer and index 2 gives null.
#define ZELTO_C_DEFINE_VALUE_LIST(family, field, member, type) \
    ZELTO_C_DEFINE_SIZE(family, field, member)                 \
    ZELTO_C_DEFINE_GET_AT(family, field, const type*,          \
                          ZELTO_C_OP::value_at<type>(ZELTO_C_DATA->member, index))
#define ZELTO_C_DEFINE_RECORD_LIST(family, field, member, nested) \
    ZELTO_C_DEFINE_SIZE(family, field, member)                    \
    ZELTO_C_DEFINE_GET_AT(family, field, zelto_##nested*,         \
                          ZELTO_C_OP::record_at<zelto_##nested>(ZELTO_C_DATA->member, index))
#define ZELTO_C_DEFINE_MAP(family, field, member, type)                         \
    ZELTO_C_DEFINE_SIZE(family, field, member)                                  \
    const char* ZELTO_C_NAME(family, field, find)(const zelto_##family* record, \
                                                  const char* key) noexcept {   \
        return ZELTO_C_OP::find_text(ZELTO_C_DATA->member, key);                \
    }
// Reading passes the setting alone, while writing also passes the record, as in
// ZELTO_C_DEFINE_AUTO. Setting a value clears the automatic flag; `auto_set` changes the flag and
// keeps the value.
#define ZELTO_C_DEFINE_SETTING(family, field, member, type)                                        \
    ZELTO_C_DEFINE_GET(family, field, type, ZELTO_C_OP::setting_value<type>(ZELTO_C_DATA->member)) \
    ZELTO_C_DEFINE_SET(family, field, type,                                                        \
                       ZELTO_C_OP::set_value<type>(*ZELTO_C_DATA, ZELTO_C_DATA->member, value))    \
    ZELTO_C_DEFINE_AUTO(family, field, member)
#define ZELTO_C_DEFINE_SETTING_ENUM(family, field, member, type)                         \
    ZELTO_C_DEFINE_GET(family, field, uint32_t,                                          \
                       ZELTO_C_OP::setting_code<::zelto::type>(ZELTO_C_DATA->member))    \
    ZELTO_C_DEFINE_SET(                                                                  \
        family, field, uint32_t,                                                         \
        ZELTO_C_OP::set_code<::zelto::type>(*ZELTO_C_DATA, ZELTO_C_DATA->member, value)) \
    ZELTO_C_DEFINE_AUTO(family, field, member)
#define ZELTO_C_DEFINE_SETTING_TEXT(family, field, member, type)                                 \
    ZELTO_C_DEFINE_GET(family, field, const char*, ZELTO_C_OP::text(ZELTO_C_DATA->member.value)) \
    ZELTO_C_DEFINE_SET(family, field, const char*,                                               \
                       ZELTO_C_OP::set_text(*ZELTO_C_DATA, ZELTO_C_DATA->member, value))         \
    ZELTO_C_DEFINE_AUTO(family, field, member)
// The pointer returned by `get` leads into the list, so an append, set or erase invalidates it.
#define ZELTO_C_DEFINE_SETTING_LIST(family, field, member, type)                         \
    ZELTO_C_DEFINE_GET_AT(family, field, const type*,                                    \
                          ZELTO_C_OP::value_at<type>(ZELTO_C_DATA->member.value, index)) \
    ZELTO_C_DEFINE_EDITABLE_LIST(family, field, member, const type*, type)
// The functions below handle the elements as uint32_t and never mention `type`, so without the
// assertion a wrong enumeration name in the field list would still compile.
#define ZELTO_C_DEFINE_SETTING_ENUM_LIST(family, field, member, type)                        \
    static_assert(std::is_same_v<decltype(::zelto::c_api::data_t<zelto_##family>::member),   \
                                 ::zelto::pimpl::Setting<std::vector<::zelto::type>>>);      \
    ZELTO_C_DEFINE_GET_AT(family, field, const uint32_t*,                                    \
                          ZELTO_C_OP::value_at<uint32_t>(ZELTO_C_DATA->member.value, index)) \
    ZELTO_C_DEFINE_EDITABLE_LIST(family, field, member, const uint32_t*, uint32_t)
#define ZELTO_C_DEFINE_SETTING_TEXT_LIST(family, field, member, type)             \
    ZELTO_C_DEFINE_GET_AT(family, field, const char*,                             \
                          ZELTO_C_OP::text_at(ZELTO_C_DATA->member.value, index)) \
    ZELTO_C_DEFINE_EDITABLE_LIST(family, field, member, const char*, const char*)
// `part` is dereferenced without a check and must not be null. It goes through data_of directly
// because ZELTO_C_DATA is tied to `record`, the destination.
#define ZELTO_C_DEFINE_PART(family, field, member, nested)                                     \
    ZELTO_C_DEFINE_GET(family, field, zelto_##nested*,                                         \
                       ZELTO_C_OP::nested_record<zelto_##nested>(ZELTO_C_DATA->member))        \
    void ZELTO_C_NAME(family, field, set)(zelto_##family * record,                             \
                                          const zelto_##nested* part) noexcept {               \
        ZELTO_C_OP::set_part(*ZELTO_C_DATA, ZELTO_C_DATA->member, *ZELTO_C_OP::data_of(part)); \
    }

// The kind is pasted into a macro name: X(VALUE, device, ram, ram, uint64_t) becomes
// ZELTO_C_DEFINE_VALUE(device, ram, ram, uint64_t), which defines zelto_device_ram_get. A new kind
// needs a macro here and a ZELTO_C_DECLARE_ one in zelto.h.
#define ZELTO_C_DEFINE_FIELD(kind, family, field, member, type) \
    ZELTO_C_DEFINE_##kind(family, field, member, type)
// Passes ZELTO_C_DEFINE_FIELD as the X of the family's list, so each line of that list becomes its
// functions.
#define ZELTO_C_DEFINE_FAMILY(family, Class) \
    ZELTO_C_DEFINE_COMMON(family, Class) ZELTO_C_FIELDS_##family(ZELTO_C_DEFINE_FIELD)

extern "C" {

// Defines the functions of all families. The header declares them from the same lists, and a
// definition whose types differ from its declaration does not compile.
ZELTO_C_FAMILIES(ZELTO_C_DEFINE_FAMILY)

zelto_test_config* zelto_test_config_new(void) noexcept {
    // The host owns the result and releases it with zelto_test_config_free.
    return ZELTO_C_OP::new_record<zelto_test_config>();
}

}  // extern "C"

#undef ZELTO_C_DEFINE_FAMILY
#undef ZELTO_C_DEFINE_FIELD
#undef ZELTO_C_DEFINE_PART
#undef ZELTO_C_DEFINE_SETTING_TEXT_LIST
#undef ZELTO_C_DEFINE_SETTING_ENUM_LIST
#undef ZELTO_C_DEFINE_SETTING_LIST
#undef ZELTO_C_DEFINE_SETTING_TEXT
#undef ZELTO_C_DEFINE_SETTING_ENUM
#undef ZELTO_C_DEFINE_SETTING
#undef ZELTO_C_DEFINE_MAP
#undef ZELTO_C_DEFINE_RECORD_LIST
#undef ZELTO_C_DEFINE_VALUE_LIST
#undef ZELTO_C_DEFINE_TEXT_LIST
#undef ZELTO_C_DEFINE_OPTIONAL
#undef ZELTO_C_DEFINE_RECORD
#undef ZELTO_C_DEFINE_TEXT
#undef ZELTO_C_DEFINE_ENUM
#undef ZELTO_C_DEFINE_VALUE
#undef ZELTO_C_DEFINE_EDITABLE_LIST
#undef ZELTO_C_DEFINE_SET
#undef ZELTO_C_DEFINE_AUTO
#undef ZELTO_C_DEFINE_GET_AT
#undef ZELTO_C_DEFINE_SIZE
#undef ZELTO_C_DEFINE_GET
#undef ZELTO_C_DEFINE_COMMON
#undef ZELTO_C_DATA
#undef ZELTO_C_OP
