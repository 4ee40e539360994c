// test_manager::ViewRelease: gives a host's view back when a test run that
// holds it ends, on every path. Declare it before everything that uses the
// view, so that it goes last.
#pragma once

#include "engine/api/engine/view_container.h"

namespace test_manager {

class ViewRelease {
public:
    explicit ViewRelease(zelto::ViewContainer* view) : view_(view) {}
    ViewRelease(const ViewRelease&) = delete;
    ViewRelease& operator=(const ViewRelease&) = delete;
    ~ViewRelease() {
        if (view_ != nullptr) {
            view_->release();
        }
    }

    zelto::ViewContainer* view() const { return view_; }

private:
    zelto::ViewContainer* view_;
};

}  // namespace test_manager
