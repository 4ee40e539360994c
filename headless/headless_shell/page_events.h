// headless_shell::PageEvents: what the page session reports, implemented by
// the side that talks to the library (and by tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "page_load_tracker.h"
#include "page_texts.h"

namespace headless_shell {

// A frame buffer lent to the session: width x height x 4 bytes of BGRA.
struct FrameSlot {
    int index = -1;
    std::uint8_t* pixels = nullptr;
};

class PageEvents {
public:
    virtual ~PageEvents() = default;

    virtual void page_loaded(const PageResult& result) = 0;
    virtual void page_load_failed() = 0;
    virtual void console_message(const ConsoleMessage& message) = 0;
    // A text the page sent with window.pageProbeSend(text).
    virtual void page_message(const std::string& text) = 0;

    // A free frame buffer, or none while every buffer is lent to the library
    // (the frame is then dropped).
    virtual std::optional<FrameSlot> take_frame_slot() = 0;
    // The slot holds a frame taken at `timestamp_us`: send it.
    virtual void send_frame(const FrameSlot& slot, std::int64_t timestamp_us) = 0;
    // The slot was not filled after all.
    virtual void give_back_frame_slot(const FrameSlot& slot) = 0;
};

}  // namespace headless_shell
