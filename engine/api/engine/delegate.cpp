/*
 * Creates and destroys the hook here, where its type is complete.
 */
#include "engine/api/engine/delegate.h"

#include "engine/api/engine/delegate_hook.h"

namespace zelto {

Delegate::Delegate() : d_(std::make_unique<pimpl::Delegate>()) {}

Delegate::~Delegate() = default;

}  // namespace zelto
