// web_service::BrowsePage: one page of a browsing run, the id the web service
// gave it (or its position in the configured list) and its parsed address.
// The browsing test walks the run's list of pages in order.
#pragma once

#include <cstdint>

#include "engine/network/url/url.h"

namespace web_service {

struct BrowsePage {
    std::int32_t id = 0;
    network::Url url;

    // A Url keeps the text it was parsed from, so equal texts are equal pages.
    friend bool operator==(const BrowsePage& a, const BrowsePage& b) {
        return a.id == b.id && a.url.text() == b.url.text();
    }
};

}  // namespace web_service
