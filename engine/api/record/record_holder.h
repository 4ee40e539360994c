// Holders behind the exported record classes. A record object's only member is
// a std::shared_ptr<void> to one of these; the holder points at the record's
// data struct.
//
//   RecordHolder<D>          a view: points at data owned elsewhere (engine
//                            state, an enclosing record, a C handle) and leaves
//                            it alone when destroyed
//   OwningRecordHolder<D>    an owner: also owns the data and destroys it
//                            together with itself
//
// The shared pointer is made with make_shared, so holder and control block are
// one allocation; an owner's data is a separate heap object handed to it. The
// void pointer always addresses the RecordHolder<D> base, so record code casts
// it back to RecordHolder<D> whichever kind it is.
#pragma once

#include <memory>
#include <utility>

namespace zelto::pimpl {

template <class Data>
struct RecordHolder {
    explicit RecordHolder(Data* viewed) : data(viewed) {}
    RecordHolder(const RecordHolder&) = delete;
    RecordHolder& operator=(const RecordHolder&) = delete;
    virtual ~RecordHolder() = default;

    Data* data;
};

template <class Data>
struct OwningRecordHolder final : RecordHolder<Data> {
    explicit OwningRecordHolder(std::unique_ptr<Data> owned_data)
        : RecordHolder<Data>(owned_data.get()), owned(std::move(owned_data)) {}

    std::unique_ptr<Data> owned;
};

template <class Data>
std::shared_ptr<void> make_owner_holder(std::unique_ptr<Data> data) {
    std::shared_ptr<RecordHolder<Data>> holder =
        std::make_shared<OwningRecordHolder<Data>>(std::move(data));
    return holder;
}

// The view's data must outlive every handle that shares the holder.
template <class Data>
std::shared_ptr<void> make_view_holder(const Data* data) {
    std::shared_ptr<RecordHolder<Data>> holder =
        std::make_shared<RecordHolder<Data>>(const_cast<Data*>(data));
    return holder;
}

template <class Data>
Data* holder_data(const std::shared_ptr<void>& holder) {
    return static_cast<RecordHolder<Data>*>(holder.get())->data;
}

}  // namespace zelto::pimpl
