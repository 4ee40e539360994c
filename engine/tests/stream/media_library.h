// The native player's media library: FFmpeg's demultiplexing, decoding and
// scaling, built as a library of its own (libzelto_native_player.so) that the
// engine opens when a stream first plays or a browser's frames are first
// converted for a view (native_player_library.h). FFmpeg brings over a
// hundred shared objects with it; a host that neither plays a stream with the
// native player nor shows a browser's frames never loads them. The engine
// uses FFmpeg's headers for its types and constants only, and calls none of
// its functions but through this interface.
//
// The engine and the library are built together, by the same compiler, so the
// interface is C++: abstract classes made by the functions of one table, which
// the library's single exported C function hands out. The library uses no
// engine code: what it needs (the CA file, the stop tokens) is passed in.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

#include <cstdint>
#include <expected>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

namespace test_manager::stream::media {

// Raised whenever a type below or the table changes, so that a library left
// over from another build is refused instead of misread.
inline constexpr int kInterfaceVersion = 2;
inline constexpr char kLibraryFile[] = "libzelto_native_player.so";
inline constexpr char kEntryPoint[] = "zelto_native_player_library";

// One demultiplexed packet (an FFmpeg packet), owned by the library.
class Packet {
public:
    virtual ~Packet() = default;
};

// What the reader needs of a packet it has read.
struct PacketInfo {
    int streamIndex = -1;
    std::int64_t pts = 0;  // in the stream's time base, AV_NOPTS_VALUE when unknown
    std::int64_t duration = 0;
};

// The video stream an input selected.
struct VideoStream {
    int index = -1;
    int width = 0;  // coded size
    int height = 0;
    AVRational frameRate{0, 1};
    AVRational timeBase{0, 1};
    // The container's duration, microseconds; AV_NOPTS_VALUE when unknown.
    std::int64_t containerDuration = 0;
};

// The demultiplexing side (see stream_input.h for its rules).
class Input {
public:
    virtual ~Input() = default;
    // Errors: "Failed to open input stream: ...", "Failed to find stream
    // info: ...", "Failed to find best stream: ..." (FFmpeg's text). HTTPS
    // trusts `caFile` when it is not empty, else the system store.
    virtual std::expected<VideoStream, std::string> open(const std::string& url,
                                                         const std::string& caFile,
                                                         std::stop_token openStop) = 0;
    // Empties `packet` (made by this library) and reads the next packet of any
    // stream into it: FFmpeg's av_read_frame result.
    virtual int read(Packet& packet, PacketInfo& info) = 0;
    // Bytes read so far over every byte stream of the input.
    virtual std::uint64_t bytesRead() const = 0;
};

// The decoding side: a decoder for an input's video stream.
class Decoder {
public:
    virtual ~Decoder() = default;
    // avcodec_send_packet; null drains the decoder.
    virtual int send(const Packet* packet) = 0;
    // avcodec_receive_frame; on 0, the picture's timestamp (stream time base).
    virtual int receive(std::int64_t& pts) = 0;
    // Converts the picture last received into one plane of `format` at
    // `width` x `height` with rows `stride` bytes apart, then drops it. False
    // when no converter can be made.
    virtual bool scale(std::uint8_t* destination, int stride, int width, int height,
                       AVPixelFormat format) = 0;
};

// Converts pictures of one size from one packed pixel format to another
// (libswscale).
class FrameConverter {
public:
    virtual ~FrameConverter() = default;
    // One picture: rows `sourceStride` bytes apart into rows
    // `destinationStride` bytes apart.
    virtual void convert(const std::uint8_t* source, int sourceStride, std::uint8_t* destination,
                         int destinationStride) const = 0;
};

struct Library {
    int interfaceVersion = 0;
    // Null when memory is exhausted.
    std::unique_ptr<Packet> (*makePacket)() = nullptr;
    // Every call made for the input ends early once a stop is requested on
    // `playerStop`.
    std::unique_ptr<Input> (*makeInput)(std::stop_token playerStop) = nullptr;
    // For the video stream of an opened input. Errors: "Failed to allocate
    // codec context", "Failed to set codec context parameters: ...", "Failed
    // to open codec: ...".
    std::expected<std::unique_ptr<Decoder>, std::string> (*makeDecoder)(const Input& input) =
        nullptr;
    // "Lavc<v>;Lavf<v>;Lavu<v>;SwR<v>;SwS<v>" (see player_identity.h).
    std::string (*version)() = nullptr;
    // "<context>: <FFmpeg's description of code>", the description cut to 64
    // bytes; "<context>: unknown error (<code>)" when FFmpeg has none.
    std::string (*errorText)(std::string_view context, int code) = nullptr;
    // A converter of width x height pictures from `from` to `to`; null when
    // libswscale makes none for them.
    std::unique_ptr<FrameConverter> (*makeFrameConverter)(int width, int height, AVPixelFormat from,
                                                          AVPixelFormat to) = nullptr;
};

// The type of the library's entry point.
using EntryPoint = const Library*();

}  // namespace test_manager::stream::media
