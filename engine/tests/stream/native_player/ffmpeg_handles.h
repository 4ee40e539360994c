// Owners of the FFmpeg objects the media library holds, each freed with the
// function FFmpeg pairs with its allocation.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace test_manager::stream {

// Closes the input with its byte streams and frees the context. FFmpeg's function takes the
// pointer's address to null it, which here touches only the parameter.
struct FormatContextClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
// Drops the packet's reference to its data before freeing the packet itself.
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// Drops the frame's references to its picture buffers, then frees the frame.
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
// FFmpeg's function takes the pointer itself here, not its address.
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextClose>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;

}  // namespace test_manager::stream
