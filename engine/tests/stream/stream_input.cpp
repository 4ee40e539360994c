#include "engine/tests/stream/stream_input.h"

#include <utility>
#include <vector>

#include "engine/runtime/settings/settings.h"
#include "engine/tests/stream/ffmpeg_error.h"

namespace test_manager::stream {

StreamInput::StreamInput(std::stop_token playerStop) : playerStop_(std::move(playerStop)) {}

StreamInput::~StreamInput() = default;

int StreamInput::interrupted(void* opaque) {
    const auto* input = static_cast<const StreamInput*>(opaque);
    if (input->playerStop_.stop_requested()) {
        return 1;
    }
    const std::stop_token* opening = input->opening_.load();
    return opening != nullptr && opening->stop_requested() ? 1 : 0;
}

int StreamInput::openNested(AVFormatContext* context, AVIOContext** io, const char* url, int flags,
                            AVDictionary** options) {
    auto* input = static_cast<StreamInput*>(context->opaque);
    AVDictionary* own = nullptr;
    AVDictionary** chosen = options != nullptr ? options : &own;
    // FFmpeg accepts any certificate unless told otherwise.
    av_dict_set(chosen, "tls_verify", "1", 0);
    if (!input->caFile_.empty()) {
        av_dict_set(chosen, "ca_file", input->caFile_.c_str(), 0);
    }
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

int StreamInput::closeNested(AVFormatContext* context, AVIOContext* io) {
    auto* input = static_cast<StreamInput*>(context->opaque);
    if (io != nullptr) {
        std::erase(input->openStreams_, io);
        input->closedBytes_ += static_cast<std::uint64_t>(io->bytes_read);
    }
    return avio_close(io);
}

std::expected<void, std::string> StreamInput::open(const std::string& url,
                                                   std::stop_token openStop) {
    caFile_ = settings::extra_ca_file();
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return std::unexpected(ffmpegErrorText("Failed to open input stream", AVERROR(ENOMEM)));
    }
    raw->interrupt_callback.callback = &StreamInput::interrupted;
    raw->interrupt_callback.opaque = this;
    raw->io_open = &StreamInput::openNested;
    raw->io_close2 = &StreamInput::closeNested;
    raw->opaque = this;

    // The opening's own stop counts until open() returns, stream information
    // included: a server that stalls there must not hold the open worker.
    opening_.store(&openStop);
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
    context_.reset(raw);
    stream_ = nullptr;

    if (const int result = avformat_find_stream_info(raw, nullptr); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to find stream info", result));
    }
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        return std::unexpected(ffmpegErrorText("Failed to find best stream", index));
    }
    stream_ = raw->streams[index];
    return {};
}

std::int64_t StreamInput::containerDuration() const {
    return context_ ? context_->duration : AV_NOPTS_VALUE;
}

int StreamInput::read(AVPacket* packet) {
    return av_read_frame(context_.get(), packet);
}

std::uint64_t StreamInput::bytesRead() const {
    std::uint64_t total = closedBytes_;
    for (const AVIOContext* io : openStreams_) {
        total += static_cast<std::uint64_t>(io->bytes_read);
    }
    return total;
}

}  // namespace test_manager::stream
