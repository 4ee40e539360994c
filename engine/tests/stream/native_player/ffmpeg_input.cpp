/*
 * Opens a URL with libavformat, picks the best video stream and reads packets, with callbacks of
 * its own for interruption and for opening and closing byte streams. The callbacks find the object
 * through opaque pointers set before the opening, so it must stay at one address. The stream
 * callbacks keep a list of the open byte streams and a sum for the closed ones, from which
 * bytesRead() gets its total. read() needs an open() that succeeded.
 */
#include "engine/tests/stream/native_player/ffmpeg_input.h"

#include <utility>

#include "engine/tests/stream/native_player/ffmpeg_error.h"

namespace test_manager::stream::media {

FfmpegInput::FfmpegInput(std::stop_token playerStop) : playerStop_(std::move(playerStop)) {}

FfmpegInput::~FfmpegInput() = default;

// FFmpeg calls this while it waits; a result other than zero aborts the operation.
int FfmpegInput::interrupted(void* opaque) {
    const auto* input = static_cast<const FfmpegInput*>(opaque);
    if (input->playerStop_.stop_requested()) {
        return 1;
    }
    // Loaded once, so that the null test and the call use the same pointer.
    const std::stop_token* opening = input->opening_.load();
    return opening != nullptr && opening->stop_requested() ? 1 : 0;
}

// FFmpeg calls this in place of its default opener, for the main URL and for the streams a
// manifest names.
int FfmpegInput::openNested(AVFormatContext* context, AVIOContext** io, const char* url, int flags,
                            AVDictionary** options) {
    auto* input = static_cast<FfmpegInput*>(context->opaque);
    // Takes the options when FFmpeg passes no dictionary. It is freed below, while a dictionary
    // passed in stays the caller's to free.
    AVDictionary* own = nullptr;
    AVDictionary** chosen = options != nullptr ? options : &own;
    // FFmpeg accepts any certificate unless told otherwise.
    av_dict_set(chosen, "tls_verify", "1", 0);
    if (!input->caFile_.empty()) {
        av_dict_set(chosen, "ca_file", input->caFile_.c_str(), 0);
    }
    // FFmpeg's default opener hands the context's protocol lists on to nested streams. This one
    // replaces it, so without these copies the nested streams would escape the limits.
    if (context->protocol_whitelist != nullptr) {
        av_dict_set(chosen, "protocol_whitelist", context->protocol_whitelist, 0);
    }
    if (context->protocol_blacklist != nullptr) {
        av_dict_set(chosen, "protocol_blacklist", context->protocol_blacklist, 0);
    }
    const int result = avio_open2(io, url, flags, &context->interrupt_callback, chosen);
    av_dict_free(&own);
    if (result >= 0) {
        input->openStreams_.push_back(*io);
    }
    return result;
}

int FfmpegInput::closeNested(AVFormatContext* context, AVIOContext* io) {
    auto* input = static_cast<FfmpegInput*>(context->opaque);
    if (io != nullptr) {
        // Taken off the list and its count saved before avio_close frees it; otherwise bytesRead()
        // would follow a dangling pointer or lose these bytes.
        std::erase(input->openStreams_, io);
        input->closedBytes_ += static_cast<std::uint64_t>(io->bytes_read);
    }
    return avio_close(io);
}

std::expected<VideoStream, std::string> FfmpegInput::open(const std::string& url,
                                                          const std::string& caFile,
                                                          std::stop_token openStop) {
    caFile_ = caFile;
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return std::unexpected(ffmpegErrorText("Failed to open input stream", AVERROR(ENOMEM)));
    }
    raw->interrupt_callback.callback = &FfmpegInput::interrupted;
    raw->interrupt_callback.opaque = this;
    raw->io_open = &FfmpegInput::openNested;
    raw->io_close2 = &FfmpegInput::closeNested;
    raw->opaque = this;

    // The opening's own stop counts until open() returns, stream information
    // included: a server that stalls there must not hold the open worker.
    opening_.store(&openStop);
    // openStop lives only as long as this call, so the slot is cleared on every return, the early
    // ones included; interrupted() would otherwise read a dead token.
    struct ClearOpening {
        std::atomic<const std::stop_token*>& slot;
        ~ClearOpening() { slot.store(nullptr); }
    } clear{opening_};

    // On failure avformat_open_input frees the context. The options are
    // ours to free: the opener fills them in, and FFmpeg frees only those it
    // was given.
    AVDictionary* options = nullptr;
    const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (const int result = opened; result < 0) {
        // Its byte streams went with it, not always through closeNested.
        openStreams_.clear();
        return std::unexpected(ffmpegErrorText("Failed to open input stream", result));
    }
    // Owned only from here: after a failed opening FFmpeg has already freed the context, and an
    // earlier owner would free it twice.
    context_.reset(raw);
    // The stream belongs to its context, so a pointer from an earlier opening must not outlive it.
    // If a step below fails, it stays null and no stream counts as selected.
    stream_ = nullptr;

    if (const int result = avformat_find_stream_info(raw, nullptr); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to find stream info", result));
    }
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        return std::unexpected(ffmpegErrorText("Failed to find best stream", index));
    }
    stream_ = raw->streams[index];
    // The container's duration is in FFmpeg's global unit, microseconds, not in the stream's time
    // base, and is AV_NOPTS_VALUE when unknown.
    return VideoStream{.index = stream_->index,
                       .width = stream_->codecpar->width,
                       .height = stream_->codecpar->height,
                       .frameRate = stream_->r_frame_rate,
                       .timeBase = stream_->time_base,
                       .containerDuration = raw->duration};
}

int FfmpegInput::read(Packet& packet, PacketInfo& info) {
    AVPacket* raw = static_cast<FfmpegPacket&>(packet).get();
    // av_read_frame does not release what the packet held before, so a reused packet is emptied
    // first.
    av_packet_unref(raw);
    const int result = av_read_frame(context_.get(), raw);
    // Filled on failure too, from a blank packet; the result must be checked before the info is
    // used.
    info = PacketInfo{.streamIndex = raw->stream_index, .pts = raw->pts, .duration = raw->duration};
    return result;
}

// Adds the streams still open to those closed: 1000 bytes from closed streams and 500 from an open
// one give 1500.
std::uint64_t FfmpegInput::bytesRead() const {
    std::uint64_t total = closedBytes_;
    for (const AVIOContext* io : openStreams_) {
        total += static_cast<std::uint64_t>(io->bytes_read);
    }
    return total;
}

}  // namespace test_manager::stream::media
