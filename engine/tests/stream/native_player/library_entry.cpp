// The library's one exported symbol: the table the engine calls through.
#include <fmt/format.h>

#include <string_view>
#include <type_traits>

extern "C" {
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
}

#include "engine/tests/stream/native_player/ffmpeg_decoder.h"
#include "engine/tests/stream/native_player/ffmpeg_error.h"
#include "engine/tests/stream/native_player/ffmpeg_input.h"
#include "engine/tests/stream/native_player/frame_converter.h"

namespace test_manager::stream::media {

namespace {

// Gives null when FFmpeg cannot allocate the packet, so that an FfmpegPacket made here has one to
// hand out.
std::unique_ptr<Packet> makePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) {
        return nullptr;
    }
    return std::make_unique<FfmpegPacket>(std::move(packet));
}

std::unique_ptr<Input> makeInput(std::stop_token playerStop) {
    return std::make_unique<FfmpegInput>(std::move(playerStop));
}

std::expected<std::unique_ptr<Decoder>, std::string> makeDecoder(const Input& input) {
    // The cast is unchecked: the input must be one that makeInput() of this library made.
    const AVStream* stream = static_cast<const FfmpegInput&>(input).stream();
    // Without a successfully opened input there are no codec parameters to start from; the error
    // reads like that of a failed context allocation.
    if (stream == nullptr) {
        return std::unexpected(std::string("Failed to allocate codec context"));
    }
    return FfmpegDecoder::open(*stream);
}

// The loaded library's own version, not the headers' we were built with.
std::string libraryIdent(std::string_view prefix, unsigned version) {
    return fmt::format("{}{}.{}.{}", prefix, AV_VERSION_MAJOR(version), AV_VERSION_MINOR(version),
                       AV_VERSION_MICRO(version));
}

// Five parts in a fixed order, joined by semicolons, each of the form Lavc1.2.3.
std::string version() {
    return fmt::format(
        "{};{};{};{};{}", libraryIdent("Lavc", avcodec_version()),
        libraryIdent("Lavf", avformat_version()), libraryIdent("Lavu", avutil_version()),
        libraryIdent("SwR", swresample_version()), libraryIdent("SwS", swscale_version()));
}

// Has static storage, so the pointer given to the engine stays valid as long as the library is
// loaded. The engine compares interfaceVersion before it uses the functions.
constexpr Library kLibrary{.interfaceVersion = kInterfaceVersion,
                           .makePacket = &makePacket,
                           .makeInput = &makeInput,
                           .makeDecoder = &makeDecoder,
                           .version = &version,
                           .errorText = &ffmpegErrorText,
                           .makeFrameConverter = &SwsFrameConverter::make};

}  // namespace

}  // namespace test_manager::stream::media

// C linkage keeps the name unmangled for dlsym, and default visibility exports it even where the
// build hides symbols.
extern "C" __attribute__((visibility("default"))) const test_manager::stream::media::Library*
zelto_native_player_library() {
    return &test_manager::stream::media::kLibrary;
}

// The engine looks the function up by this string, so renaming only one of the two stops the build
// instead of failing at load time.
static_assert(std::string_view(test_manager::stream::media::kEntryPoint) ==
              "zelto_native_player_library");
// The engine casts the address it finds to EntryPoint with nothing to check it at run time; a
// changed signature is caught here.
static_assert(
    std::is_same_v<decltype(zelto_native_player_library), test_manager::stream::media::EntryPoint>);
