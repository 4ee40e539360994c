// The upload layout check of the measurement peer.
#include "support/peers/measurement/upload_body_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "support/peers/header_fields.h"

namespace zelto_test::peers::measurement {

std::string upload_prefix(std::string_view boundary) {
    return fmt::format(
        "--{}\r\nContent-Disposition: form-data; name=\"userfile\"; "
        "filename=\"file.rnd\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n--{}\r\n"
        "Content-Disposition: form-data; name=\"submit-name\"\r\n\r\n",
        boundary, boundary);
}

std::string upload_suffix(std::string_view boundary) {
    return fmt::format("\r\n--{}--\r\n\r\n", boundary);
}

// The width of 4 is a minimum: chunk 7 gives "db0007=" (7 characters) and chunk 12345 gives
// "db12345=" (8), so place() takes the key length from the string itself.
std::string upload_chunk_key(std::uint64_t index) {
    return fmt::format("db{:04d}=", index);
}

std::optional<std::string> multipart_boundary(std::string_view content_type) {
    const std::size_t semicolon = content_type.find(';');
    std::string_view type = content_type.substr(0, semicolon);
    while (!type.empty() && type.back() == ' ') {
        type.remove_suffix(1);
    }
    // The npos test also guards the substr below: npos + 1 wraps to 0, and the media type would
    // then be scanned as if it were a parameter.
    if (!detail::equal_ignoring_case(type, "multipart/form-data") ||
        semicolon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = content_type.substr(semicolon + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        // A bare "boundary=" fails the size test and the scan goes on to the next parameter, while
        // boundary="" gets in here and ends the search with an empty result.
        if (item.size() > 9 && detail::equal_ignoring_case(item.substr(0, 9), "boundary=")) {
            std::string_view value = item.substr(9);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            if (value.empty()) {
                return std::nullopt;
            }
            return std::string(value);
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

UploadBodyCheck::UploadBodyCheck(std::string boundary, std::uint64_t content_length)
    : boundary_(std::move(boundary)), length_(content_length) {
    prefix_length_ = upload_prefix(boundary_).size();
    const std::uint64_t frame = prefix_length_ + upload_suffix(boundary_).size();
    // On this path expected_ stays empty, so feed() only counts bytes, and the fault keeps
    // well_formed() false.
    if (length_ < frame) {
        fault_ = fmt::format("body of {} bytes is shorter than its frame of {}", length_, frame);
        return;
    }
    payload_ = length_ - frame;
    // Rounds up: a payload of 262145 bytes makes 2 chunks. An empty payload makes none, and the
    // suffix then follows the prefix directly as place 1.
    chunks_ = (payload_ + kUploadChunk - 1) / kUploadChunk;
    expected_ = place(0);
}

std::optional<UploadBodyCheck::Expected> UploadBodyCheck::place(std::uint64_t index) const {
    if (index == 0) {
        return Expected{0, upload_prefix(boundary_), "prefix"};
    }
    if (index == 2 * chunks_ + 1) {
        return Expected{prefix_length_ + payload_, upload_suffix(boundary_), "suffix"};
    }
    if (index > 2 * chunks_ + 1) {
        return std::nullopt;
    }
    // Odd indices are keys, even ones separators. With 2 chunks, 1 and 2 belong to chunk 0, 3 and
    // 4 to chunk 1, and 5 is the suffix.
    const std::uint64_t chunk = (index - 1) / 2;
    const std::uint64_t start = chunk * kUploadChunk;
    const std::uint64_t size = std::min(kUploadChunk, payload_ - start);
    std::string key = upload_chunk_key(chunk);
    // Can only happen to the last chunk. With a 7-character key, 8 bytes are just enough and 7 are
    // not.
    if (size < key.size() + 1) {
        return std::nullopt;
    }
    if (index % 2 == 1) {
        return Expected{prefix_length_ + start, std::move(key),
                        fmt::format("key of chunk {}", chunk)};
    }
    return Expected{prefix_length_ + start + size - 1, "&",
                    fmt::format("separator of chunk {}", chunk)};
}

void UploadBodyCheck::next_place() {
    matched_ = 0;
    expected_.reset();
    // The bound lets the increment reach 2 * chunks_ + 1, the suffix, but not pass it. When the
    // suffix itself is done the loop does not run, and the empty expected_ means that no place is
    // left.
    while (!expected_ && index_ <= 2 * chunks_) {
        expected_ = place(++index_);
    }
}

void UploadBodyCheck::feed(std::string_view bytes) {
    const std::uint64_t begin = fed_;
    fed_ += bytes.size();
    while (fault_.empty() && expected_) {
        const Expected& expected = *expected_;
        // Never before `begin`: places come in body order, and whatever earlier pieces held of
        // this one is already counted in matched_. So at - begin below cannot wrap.
        const std::uint64_t at = expected.offset + matched_;
        if (at >= fed_) {
            return;
        }
        const auto count = static_cast<std::size_t>(
            std::min<std::uint64_t>(expected.text.size() - matched_, fed_ - at));
        if (std::memcmp(bytes.data() + (at - begin), expected.text.data() + matched_, count) != 0) {
            fault_ = fmt::format("{} differs (body offset {})", expected.name, expected.offset);
            return;
        }
        matched_ += count;
        // The piece ended inside the text; matched_ carries the progress over to the next call.
        if (matched_ < expected.text.size()) {
            return;
        }
        next_place();
    }
}

bool UploadBodyCheck::well_formed() const {
    // The suffix ends at length_, so a finished check has at least that many bytes, and the
    // equality rejects surplus ones.
    return fault_.empty() && fed_ == length_ && !expected_;
}

}  // namespace zelto_test::peers::measurement
