// zelto::StreamProviderType: where the streaming test takes its streams from.
// The numbers are a stored contract (record JSON, the C interface) and start at
// 4500.
#pragma once

#include <cstdint>

namespace zelto {

enum class StreamProviderType : std::int32_t {
    None = 4500,     // no provider: the default of configurations and live streams
    Url = 4501,      // the stream's address is given; no stream list is fetched
    Youtube = 4502,  // streams of the YouTube video service
};

}  // namespace zelto
