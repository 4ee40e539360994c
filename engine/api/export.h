// Marks the classes and functions that zelto_engine exports. Everything else in
// the library is compiled with hidden visibility.
#pragma once

#define ZELTO_EXPORT __attribute__((visibility("default")))
