/*
 * Reads optional speed-test tuning from JSON text and lays it over the values of a run.
 * parseExtendedParameters parses the text, readExtendedParameters finds the one member of
 * interest, and readBlock passes each of its three blocks to the matching reader. Errors thrown
 * anywhere on that path are caught in parseExtendedParameters alone and returned as text. The
 * apply functions work separately on the finished structs and copy over just what was given.
 */
#include "engine/tests/speed/params/extended_parameters.h"

#include "engine/runtime/json/field_access.h"
#include "engine/runtime/json/value_readers.h"

namespace test_manager {

namespace {

// A present member is read by the lenient number rule; absent keeps target.
template <class Number>
void readNumberMember(const nlohmann::json& node, std::string_view key, Number& target) {
    if (!node.is_object()) {
        return;
    }
    const auto member = node.find(key);
    if (member != node.end()) {
        utils::json::read_number(*member, target);
    }
}

// A block member: absent keeps the block as it is, null removes it, any other
// value makes a fresh block and reads what the value holds.
template <class Block, class Reader>
void readBlock(const nlohmann::json& node, std::string_view key, std::optional<Block>& target,
               Reader read) {
    // With "extended_parameters": 5, for example, each block ends here and stays absent.
    if (!node.is_object()) {
        return;
    }
    const auto member = node.find(key);
    if (member == node.end()) {
        return;
    }
    // Resetting before the null test is what lets null remove a block. It also means that a reader
    // that throws leaves the target empty, not with its old content.
    target.reset();
    if (member->is_null()) {
        return;
    }
    // Starting from a fresh block gives keys missing in the JSON their defaults: {"threads": 2}
    // for the upload leaves max_threads at 0, which later reads as not given.
    Block block;
    read(*member, block);
    target = std::move(block);
}

}  // namespace

void readDownloadParameters(const nlohmann::json& node, ExtendedDownloadParameters& target) {
    readNumberMember(node, "threads", target.threads);
}

void readSpeedThresholds(const nlohmann::json& node, SpeedTestThresholds& target) {
    readNumberMember(node, "threads", target.threads);
    readNumberMember(node, "max_threads", target.max_threads);
    readNumberMember(node, "global_part_size", target.global_part_size);
    readNumberMember(node, "elapsed_time_threshold", target.elapsed_time_threshold);
    readNumberMember(node, "bitrate_threshold", target.bitrate_threshold);
    readNumberMember(node, "connection_time_threshold", target.connection_time_threshold);
}

void readServerParameters(const nlohmann::json& node, ExtendedServerParameters& target) {
    utils::json::read_optional_field(node, "download_url", target.download_url);
    utils::json::read_optional_field(node, "upload_url", target.upload_url);
    utils::json::read_optional_field(node, "latency_url", target.latency_url);
}

void readExtendedParameters(const nlohmann::json& object, ExtendedParameters& target) {
    std::optional<nlohmann::json> extended;
    if (object.is_object()) {
        const auto member = object.find("extended_parameters");
        // Null is treated like an absent member, so the target's blocks stay untouched.
        if (member != object.end() && !member->is_null()) {
            extended = *member;
        }
    }
    if (!extended) {
        return;
    }
    readBlock(*extended, "download", target.download, readDownloadParameters);
    readBlock(*extended, "upload", target.upload, readSpeedThresholds);
    readBlock(*extended, "server", target.server, readServerParameters);
}

std::expected<std::optional<ExtendedParameters>, std::string> parseExtendedParameters(
    std::string_view metadata) {
    // The JSON library rejects an empty text, so without this test a configuration with no
    // metadata would be reported as an error.
    if (metadata.empty()) {
        return std::optional<ExtendedParameters>{};
    }
    try {
        ExtendedParameters parameters;
        // Both the parser and the block readers may throw; one bad value therefore discards all
        // the parameters, including blocks already read.
        readExtendedParameters(nlohmann::json::parse(metadata), parameters);
        return std::optional<ExtendedParameters>{std::move(parameters)};
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::optional<std::uint8_t> extendedThreadCount(std::int32_t given) {
    // The cast keeps the low 8 bits: 260 becomes 4, -1 becomes 255, and 256 becomes 0, which the
    // next test turns into not given.
    const auto cut = static_cast<std::uint8_t>(given);
    if (cut == 0) {
        return std::nullopt;
    }
    return cut;
}

// The block's own thread count is not applied here, as it belongs to the `threads` setting and not
// to the tuning.
void applyUploadThresholds(const SpeedTestThresholds& upload, test::UploadTuning& tuning) {
    if (upload.max_threads != 0) {
        tuning.maxThreads = static_cast<std::uint32_t>(upload.max_threads);
    }
    // Tested with > 0 because a positive size in the tuning also makes UploadControl treat the
    // part size as fixed.
    if (upload.global_part_size > 0) {
        tuning.globalPartSize = upload.global_part_size;
    }
    if (upload.elapsed_time_threshold != 0) {
        tuning.elapsedTimeThreshold = upload.elapsed_time_threshold;
    }
    if (upload.bitrate_threshold != 0) {
        tuning.bitrateThreshold = upload.bitrate_threshold;
    }
    if (upload.connection_time_threshold != 0) {
        tuning.connectionTimeThreshold = upload.connection_time_threshold;
    }
}

void applyServerAddresses(const ExtendedServerParameters& server,
                          std::vector<web_service::Server>& servers) {
    // All entries get the same addresses, whichever servers they stood for; an address that is not
    // given keeps each entry's own.
    for (auto& entry : servers) {
        if (server.download_url) {
            entry.downloadUrl = *server.download_url;
        }
        if (server.upload_url) {
            entry.uploadUrl = *server.upload_url;
        }
        if (server.latency_url) {
            entry.latencyUrl = *server.latency_url;
        }
    }
}

}  // namespace test_manager
