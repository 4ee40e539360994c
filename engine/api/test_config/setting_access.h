// How the configuration classes' getters and setters reach a setting of their
// data. Each public member is one call naming the data member:
//
//     std::uint8_t TestConfigSpeedDownload::threads() const {
//         return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::threads);
//     }
//
// Every store checks the editable flag of the record it is called on, never
// its parent's: on read-only data it does nothing.
#pragma once

#include <type_traits>

#include "engine/api/record/record.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_config/setting.h"

namespace zelto::pimpl {

template <class T, class V>
const V& setting_value(const Record<T>& record, Setting<V> record_data_t<T>::*member) {
    return (data_of(record).*member).value;
}

template <class T, class V>
bool setting_automatic(const Record<T>& record, Setting<V> record_data_t<T>::*member) {
    return (data_of(record).*member).automatic;
}

// Stores the value and clears the flag.
template <class T, class V>
void store_setting(Record<T>& record, Setting<V> record_data_t<T>::*member,
                   const std::type_identity_t<V>& value) {
    if (auto* data = editable_data_of(record)) {
        (data->*member).fix(value);
    }
}

// Stores the flag alone; setting it again does not bring the default back.
template <class T, class V>
void store_setting_automatic(Record<T>& record, Setting<V> record_data_t<T>::*member,
                             bool automatic) {
    if (auto* data = editable_data_of(record)) {
        (data->*member).automatic = automatic;
    }
}

// A nested part's getter: a view on the part inside this record's data.
template <class R, class T, class D>
R part_view(const Record<T>& record, D record_data_t<T>::*member) {
    return view_of<R>(data_of(record).*member);
}

// A nested part's setter: the part's whole data, its editable flags included,
// replaces the nested part (the argument may be a view on that very part).
template <class T, class R>
void store_part(Record<T>& record, record_data_t<R> record_data_t<T>::*member, const R& part) {
    if (auto* data = editable_data_of(record)) {
        data->*member = data_of(part);
    }
}

}  // namespace zelto::pimpl
