/*
 * Defines the virtual destructor out of line, which places the class's vtable in this library.
 */
#include "engine/api/engine/view_container.h"

namespace zelto {

ViewContainer::~ViewContainer() = default;

}  // namespace zelto
