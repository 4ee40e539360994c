// test_manager::stream::StreamInput: the demultiplexing side of the native
// player: opens a stream URL with FFmpeg, picks its video stream and reads
// its packets.
//
// Every FFmpeg call made for the input can be interrupted: the interrupt
// callback answers "abort" once a stop is requested on the player's token (at
// any time), or on the opening's own token while open() runs. A read blocked
// on a stalled server therefore ends when the player stops.
//
// HTTPS checks the server's certificate (FFmpeg's "tls_verify"), against the
// file that ZELTO_EXTRA_CA_FILE names when it is set, else against the system
// store; this holds for the streams a manifest names too, since every nested
// open goes through the input's own opener.
//
// open() runs on the open worker, read() on the player worker afterwards;
// nothing here is used by two threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/tests/stream/ffmpeg_handles.h"

namespace test_manager::stream {

class StreamInput {
public:
    explicit StreamInput(std::stop_token playerStop);
    StreamInput(const StreamInput&) = delete;
    StreamInput& operator=(const StreamInput&) = delete;
    ~StreamInput();

    // Opens `url`, reads the stream information and selects the best video
    // stream. Errors: "Failed to open input stream: ...", "Failed to find
    // stream info: ...", "Failed to find best stream: ..." (FFmpeg's text).
    std::expected<void, std::string> open(const std::string& url, std::stop_token openStop);

    // The selected stream; null before a successful open().
    AVStream* videoStream() const { return stream_; }
    // The container's duration (microseconds), AV_NOPTS_VALUE when unknown.
    std::int64_t containerDuration() const;

    // The next packet of any stream (av_read_frame's result).
    int read(AVPacket* packet);
    // Bytes read so far over every byte stream of the input: the file, or a
    // manifest and the segments it names.
    std::uint64_t bytesRead() const;

private:
    static int interrupted(void* opaque);
    static int openNested(AVFormatContext* context, AVIOContext** io, const char* url, int flags,
                          AVDictionary** options);
    static int closeNested(AVFormatContext* context, AVIOContext* io);

    std::stop_token playerStop_;
    std::atomic<const std::stop_token*> opening_{nullptr};
    std::string caFile_;
    std::vector<AVIOContext*> openStreams_;
    std::uint64_t closedBytes_ = 0;
    AVStream* stream_ = nullptr;
    // Last: closing it still reports to the members above.
    FormatContextPtr context_;
};

}  // namespace test_manager::stream
