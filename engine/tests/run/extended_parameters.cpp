/*
 * Turns metadata JSON into optional tuning blocks and keeps three outcomes apart: parameters,
 * nothing given, and an error text. parse_extended_parameters finds the member and passes it to
 * read_parameters, which builds each block through read_block and a lambda that fills its fields.
 * The helpers don't report failures themselves; exceptions from parsing and reading travel up to
 * the one catch in parse_extended_parameters.
 */
#include "engine/tests/run/extended_parameters.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/runtime/json/field_access.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/json/value_readers.h"

namespace test {

namespace {

using nlohmann::json;

// A member of an object; null for a missing member or a node that is no
// object (which has no members).
const json* member(const json& node, const char* key) {
    if (!node.is_object()) {
        return nullptr;
    }
    const auto found = node.find(key);
    // Points into the parsed document, so it must not be kept beyond the document's life.
    return found == node.end() ? nullptr : &*found;
}

// A missing member leaves the target at its default 0, which stands for "not given".
template <class Number>
void read_member(const json& block, const char* key, Number& target) {
    if (const json* value = member(block, key)) {
        utils::json::read_number(*value, target);
    }
}

// Absent or null: no block. Anything else gives a block, read from the value
// when it is an object.
template <class Block, class Read>
std::optional<Block> read_block(const json& parent, const char* key, Read read) {
    const json* node = member(parent, key);
    if (node == nullptr || node->is_null()) {
        return std::nullopt;
    }
    // For "download": 5 the block exists with threads 0, since member finds nothing in a number;
    // for "download": null there is no block.
    Block block;
    read(*node, block);
    return block;
}

ExtendedParameters read_parameters(const json& node) {
    ExtendedParameters parameters;
    parameters.download = read_block<ExtendedDownloadParameters>(
        node, "download", [](const json& block, ExtendedDownloadParameters& target) {
            read_member(block, "threads", target.threads);
        });
    parameters.upload = read_block<ExtendedUploadParameters>(
        node, "upload", [](const json& block, ExtendedUploadParameters& target) {
            read_member(block, "threads", target.threads);
            read_member(block, "max_threads", target.maxThreads);
            read_member(block, "global_part_size", target.globalPartSize);
            read_member(block, "elapsed_time_threshold", target.elapsedTimeThreshold);
            read_member(block, "bitrate_threshold", target.bitrateThreshold);
            read_member(block, "connection_time_threshold", target.connectionTimeThreshold);
        });
    parameters.server = read_block<ExtendedServerParameters>(
        node, "server", [](const json& block, ExtendedServerParameters& target) {
            // These reads go to the block directly, not through member, so a non-object is stopped
            // here and leaves all three addresses absent.
            if (block.is_object()) {
                utils::json::read_optional_field(block, "download_url", target.downloadUrl);
                utils::json::read_optional_field(block, "upload_url", target.uploadUrl);
                utils::json::read_optional_field(block, "latency_url", target.latencyUrl);
            }
        });
    return parameters;
}

}  // namespace

std::expected<std::optional<ExtendedParameters>, std::string> parse_extended_parameters(
    std::string_view metadata) {
    // One unreadable value fails the whole parse: a bad "threads" under "download" also discards a
    // valid "upload" block.
    try {
        const json document = utils::json::parse_document(metadata);
        const json* node = member(document, "extended_parameters");
        if (node == nullptr || node->is_null()) {
            return std::optional<ExtendedParameters>();
        }
        // A node that is present but no object, such as 5, still yields parameters, with all three
        // blocks absent.
        return std::optional<ExtendedParameters>(read_parameters(*node));
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace test
