// zelto::Record<T>: the members that every exported record class has. Each
// record (Environment, Device, Info, ...) derives from Record<itself> and adds
// only its getters, so its header reads as its field list.
//
// A record object is a handle: its only member is a shared pointer to a holder
// that points at the record's data (a zelto::pimpl struct, which the public
// declaration never needs). A handle is either
//   an owner  made by the default constructor or by copy(); its data lives as
//             long as any handle shares its holder;
//   a view    made from the address of data owned elsewhere: the engine's state
//             (the engine's getters), the data of an enclosing record (nested
//             getters) or a handle of the C interface.
// A VIEW NEVER EXTENDS THE LIFE OF WHAT IT SHOWS: it neither copies the data
// nor keeps its owner alive, so the data must outlive every handle on the view
// (and every reference a getter returned through it). A view into an owned
// record dies with that record; a view into a list element dies when the list
// is replaced. Keep copy() of what must outlive its source.
//
// Copying or assigning a handle shares the holder and the data: what fromJson
// changes through one handle is seen through all of them. copy() is deep.
//
// Data carries an editable flag, the lock of the class API: fromJson (and the
// setters of records that have them) do nothing on read-only data. The engine
// builds its own data read-only, so views on engine state refuse changes; a
// record made by the default constructor, by copy() or by a successful
// fromJson is editable, nested data included.
//
// Handles on one holder may be copied and dropped on different threads (the
// reference count is atomic); the data itself has no lock and is used by one
// thread at a time. A host that wants engine data on another thread takes a
// copy() on the engine's loop thread and hands the copy over.
#pragma once

#include <memory>
#include <string>

#include "engine/api/export.h"

namespace zelto {

template <class T>
class ZELTO_EXPORT Record {
public:
    // A new owner holding the record's defaults, editable.
    Record();
    // A view on data, the address (not null) of this record's data struct;
    // editable exactly when that data is.
    explicit Record(const void* data);
    // Adopts a shared pointer to a holder of this record type.
    explicit Record(std::shared_ptr<void>&& holder);
    Record(const Record& other);
    // Leaves other empty: an empty handle may only be assigned to or destroyed.
    Record(Record&& other) noexcept;
    ~Record();
    Record& operator=(const Record& other);
    Record& operator=(Record&& other) noexcept;

    // A new, editable owner of a deep copy of this handle's data (also of a
    // read-only view).
    T copy() const;
    // The address of the data: for a view, the address it was made from; where
    // the C interface expects a handle of this record.
    const void* impl() const;
    // The data as compact JSON (keys in ascending byte order, UTF-8 unescaped),
    // or "<error: ...>" with the reason; never throws.
    std::string toJson() const;
    // Replaces the whole data from a JSON object (keys the text lacks take their
    // defaults). False, with the data unchanged, when the data is read-only or
    // the text is no JSON object, holds a value a field cannot take or a list
    // (an array at any depth) of more than 100000 elements.
    bool fromJson(const std::string& text);

private:
    std::shared_ptr<void> holder_;
};

}  // namespace zelto
