// What a record's getters and setters use to reach its data. Getters never
// copy: texts and lists come back by reference into the data, nested records
// as views (which live only as long as the data they point into).
//
//   data_of(record)                 the record's data struct, read-only
//   editable_data_of(record)        the data, or nullptr when it is read-only:
//                                   setters change nothing then
//   view_of<R>(nested)              a view of class R on nested data
//   optional_view_of<R>(optional)   empty, or a view on the held data
//   views_of<R>(list)               one view per element, in order, capacity
//                                   exactly the element count
#pragma once

#include <optional>
#include <vector>

#include "engine/api/record/record.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

template <class T>
const record_data_t<T>& data_of(const Record<T>& record) {
    return *static_cast<const record_data_t<T>*>(record.impl());
}

template <class T>
record_data_t<T>* editable_data_of(Record<T>& record) {
    using D = record_data_t<T>;
    // The editable flag, not constness, guards the data (engine data is
    // mutable storage viewed through const void*).
    auto* data = const_cast<D*>(static_cast<const D*>(record.impl()));
    return data->editable ? data : nullptr;
}

template <class R, class D>
R view_of(const D& nested) {
    return R(static_cast<const void*>(&nested));
}

template <class R, class D>
std::optional<R> optional_view_of(const std::optional<D>& nested) {
    if (!nested) {
        return std::nullopt;
    }
    return view_of<R>(*nested);
}

template <class R, class D>
std::vector<R> views_of(const std::vector<D>& list) {
    std::vector<R> views;
    views.reserve(list.size());
    for (const auto& element : list) {
        views.push_back(view_of<R>(element));
    }
    return views;
}

}  // namespace zelto::pimpl
