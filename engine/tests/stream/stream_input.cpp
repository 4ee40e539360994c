/*
 * Passes the player's demultiplexing calls on to the media library's input object and keeps the
 * description of the selected stream beside it. open() sets the library, then the input, then the
 * stream, and has to succeed before read(), which uses the input without a check. The duration,
 * byte count, packet and decoder calls have an answer for an input that was not opened.
 */
#include "engine/tests/stream/stream_input.h"

#include <utility>

extern "C" {
#include <libavutil/avutil.h>
}

#include "engine/runtime/settings/settings.h"
#include "engine/tests/stream/native_player_library.h"

namespace test_manager::stream {

StreamInput::StreamInput(std::stop_token playerStop) : playerStop_(std::move(playerStop)) {}

StreamInput::~StreamInput() = default;

std::expected<void, std::string> StreamInput::open(const std::string& url,
                                                   std::stop_token openStop) {
    const auto library = nativePlayerLibrary();
    if (!library) {
        return std::unexpected(library.error());
    }
    library_ = *library;
    input_ = library_->makeInput(playerStop_);
    // Forgets the stream of an earlier open(), so that a failure below leaves videoStream() null
    // and makeDecoder() answering with its error.
    stream_.reset();
    auto stream = input_->open(url, settings::extra_ca_file(), std::move(openStop));
    if (!stream) {
        return std::unexpected(std::move(stream.error()));
    }
    stream_ = *stream;
    return {};
}

std::int64_t StreamInput::containerDuration() const {
    return stream_ ? stream_->containerDuration : AV_NOPTS_VALUE;
}

std::unique_ptr<media::Packet> StreamInput::makePacket() const {
    return library_ != nullptr ? library_->makePacket() : nullptr;
}

int StreamInput::read(media::Packet& packet, media::PacketInfo& info) {
    return input_->read(packet, info);
}

std::uint64_t StreamInput::bytesRead() const {
    return input_ ? input_->bytesRead() : 0;
}

std::expected<std::unique_ptr<media::Decoder>, std::string> StreamInput::makeDecoder() const {
    if (!stream_) {
        return std::unexpected(std::string("Failed to allocate codec context"));
    }
    return library_->makeDecoder(*input_);
}

}  // namespace test_manager::stream
