// Definitions of zelto::Record<T>. A record's source file includes this,
// defines its getters and instantiates the pattern once:
//
//     template class zelto::Record<zelto::Environment>;
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/api/record/record.h"
#include "engine/api/record/record_data.h"
#include "engine/api/record/record_holder.h"
#include "engine/api/record/record_json.h"

namespace zelto {

// Every handle reaches its data through one type-erased shared holder, and the accessors cast it
// back with holder_data. Copying a handle shares that holder, so a successful fromJson on one
// handle shows through the others, while copy() detaches into data of its own. A moved-from handle
// has no holder left and must be assigned again before its data is used.
template <class T>
Record<T>::Record() {
    auto data = std::make_unique<pimpl::record_data_t<T>>();
    pimpl::set_editable(*data, true);
    holder_ = pimpl::make_owner_holder(std::move(data));
}

// The cast is unchecked: the pointer must address a record_data_t<T>. The data keeps its own
// editable flag, which decides whether fromJson may change it.
template <class T>
Record<T>::Record(const void* data)
    : holder_(pimpl::make_view_holder(static_cast<const pimpl::record_data_t<T>*>(data))) {}

template <class T>
Record<T>::Record(std::shared_ptr<void>&& holder) : holder_(std::move(holder)) {}

template <class T>
Record<T>::Record(const Record& other) = default;

template <class T>
Record<T>::Record(Record&& other) noexcept = default;

template <class T>
Record<T>::~Record() = default;

template <class T>
Record<T>& Record<T>::operator=(const Record& other) = default;

template <class T>
Record<T>& Record<T>::operator=(Record&& other) noexcept = default;

template <class T>
T Record<T>::copy() const {
    auto data = std::make_unique<pimpl::record_data_t<T>>(
        *pimpl::holder_data<pimpl::record_data_t<T>>(holder_));
    // The flag was copied along with the data, so without this a copy of a read-only record would
    // refuse fromJson too.
    pimpl::set_editable(*data, true);
    return T(pimpl::make_owner_holder(std::move(data)));
}

template <class T>
const void* Record<T>::impl() const {
    return pimpl::holder_data<pimpl::record_data_t<T>>(holder_);
}

template <class T>
std::string Record<T>::toJson() const {
    return pimpl::record_json_or_error(*pimpl::holder_data<pimpl::record_data_t<T>>(holder_));
}

template <class T>
bool Record<T>::fromJson(const std::string& text) {
    return pimpl::assign_from_json(*pimpl::holder_data<pimpl::record_data_t<T>>(holder_), text);
}

}  // namespace zelto
