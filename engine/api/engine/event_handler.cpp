#include "engine/api/engine/event_handler.h"

#include <spdlog/spdlog.h>

#include "engine/api/engine/engine_impl.h"

namespace zelto::pimpl {

EventHandler::EventHandler(Engine& engine) : engine_(engine) {
    engine_.events().subscribe(this);
}

void EventHandler::onEvent(const event::Event& event) {
    const event::EventDefinition& definition = *event.properties.definition;
    const bool hosted = engine_.delegate_.has_value();
    if (hosted) {
        spdlog::info("new event {}", definition.name);
    }
    if (core::EngineProcess* process = engine_.process()) {
        if (test::TestManager* manager = process->test_manager()) {
            manager->apply_event(event);
        }
    }
    // The series' reaction may have run host code that dropped the delegate.
    if (!hosted || !engine_.delegate_) {
        return;
    }
    // Kept before the host hears of it, so that its handler reads the new
    // code.
    if (definition.public_code == zelto::ZeltoEventEngineCriticalError) {
        engine_.errorCode_ = definition.id;
    }
    if (event.properties.notify_host()) {
        engine_.delegate_->onEvent(definition.public_code);
    }
}

}  // namespace zelto::pimpl
