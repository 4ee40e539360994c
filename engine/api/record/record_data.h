// Which data struct belongs to which record class. Each data header pairs its
// struct with its class:
//
//     template <>
//     struct record_data<zelto::Environment> {
//         using type = Environment;
//     };
//
// The public class names only itself in its base Record<T>, so the exported
// instantiation depends on no hidden type.
#pragma once

namespace zelto::pimpl {

template <class Record>
struct record_data;

template <class Record>
using record_data_t = typename record_data<Record>::type;

}  // namespace zelto::pimpl
