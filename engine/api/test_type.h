// zelto::TestType: which test a configuration runs. The numbers are a stored
// contract (record JSON, the C interface, the web service's names); 0 means
// that no test is announced.
#pragma once

#include <cstdint>

namespace zelto {

enum class TestType : std::int32_t {
    None = 0,
    SpeedDownload = 1,      // download
    SpeedUpload = 2,        // upload
    SpeedLatency = 3,       // latency
    Speed = 4,              // download, upload and latency
    Browse = 5,             // page loads
    Streaming = 6,          // video streams
    Full = 7,               // speed, browse and streaming
    SpeedDownloadFile = 8,  // download of a file, one transfer thread
    SpeedUploadFile = 9,    // upload of a file, one transfer thread
};

}  // namespace zelto
