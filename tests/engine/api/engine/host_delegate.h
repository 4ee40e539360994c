// A host delegate that keeps the codes it receives, and runs `on_event` (when
// set) for each as it arrives.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/api/engine/delegate.h"

namespace engine_test {

class RecordingHost : public zelto::Delegate {
public:
    zelto::ViewContainer* createBrowseViewContainer(unsigned, unsigned) override { return nullptr; }
    zelto::ViewContainer* createStreamViewContainer(unsigned, unsigned) override { return nullptr; }
    void onEvent(zelto::EventType code) override {
        codes.push_back(code);
        if (on_event) {
            on_event(code);
        }
    }

    long count(zelto::EventType code) const { return std::ranges::count(codes, code); }

    std::vector<zelto::EventType> codes;
    std::function<void(zelto::EventType)> on_event;
};

}  // namespace engine_test
