// The enciphered envelope of the web-service bodies, under a fixed key.
// Input: one byte whose lowest bit picks the direction.
//   0: the rest is a received body, opened;
//   1: the next 16 bytes are the vector, the rest a plaintext, sealed and
//      opened again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/utils/key256.h"
#include "engine/web_service/messages/envelope.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;

const utils::Key256& fuzz_key() {
    static const utils::Key256 key = *utils::Key256::from_hex(
        "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    return key;
}

bool is_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void open_body(std::string_view body) {
    web_service::open_envelope(body, fuzz_key());
}

void seal_and_open(std::string_view iv, std::string_view plaintext) {
    const auto sealed = web_service::seal_envelope_with_iv(plaintext, iv, fuzz_key());
    if (!std::ranges::all_of(iv, is_alnum)) {
        return;  // a vector of other bytes may not even be JSON text
    }
    check(sealed.has_value(), "a plaintext with a vector of letters and digits is sealed");

    // {"data":"<Base64>","iv":"<vector>","keyId":40}, in this order.
    constexpr std::string_view kHead = R"({"data":")";
    const std::string tail = R"(","iv":")" + std::string(iv) + R"(","keyId":40})";
    check(sealed->starts_with(kHead) && sealed->ends_with(tail), "the envelope has its form");
    const std::string_view data =
        std::string_view(*sealed).substr(kHead.size(), sealed->size() - kHead.size() - tail.size());
    const std::size_t cipher_bytes = 16 * (plaintext.size() / 16 + 1);
    check(data.size() == (cipher_bytes + 2) / 3 * 4, "the ciphertext is padded to whole blocks");

    const auto opened = web_service::open_envelope(*sealed, fuzz_key());
    check(opened.has_value(), "a sealed body opens");
    check(*opened == plaintext, "opening gives back the plaintext");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        open_body(input);
    } else if (input.size() >= web_service::kEnvelopeIvLength) {
        seal_and_open(input.substr(0, web_service::kEnvelopeIvLength),
                      input.substr(web_service::kEnvelopeIvLength));
    }
    return 0;
}
