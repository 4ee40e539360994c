#include "engine/web_service/database/file_keystream.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace database {

namespace {

constexpr std::size_t kBlock = 16;

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

// Counter mode's keystream is the block cipher applied to each counter block,
// so enciphering the run of counter blocks in electronic-codebook mode yields a
// whole call's keystream in one cipher call, each block under its own counter.
const EVP_CIPHER* aes_256_ecb() {
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr));
    return cipher.get();
}

}  // namespace

utils::CipherIv counter_block(const FileNonce& nonce, std::uint64_t block) {
    utils::CipherIv counter{};
    unsigned carry = 0;
    for (std::size_t i = 0; i < counter.size(); ++i) {
        const unsigned sum = nonce[i] + static_cast<unsigned>(block & 0xFF) + carry;
        counter[i] = static_cast<std::uint8_t>(sum);
        carry = sum >> 8;
        block >>= 8;
    }
    return counter;
}

std::expected<void, std::string> apply_keystream(std::span<const std::uint8_t> input,
                                                 std::span<std::uint8_t> output,
                                                 std::uint64_t offset, const FileNonce& nonce,
                                                 const utils::CipherKey& key) {
    if (output.size() < input.size()) {
        return std::unexpected(std::string("output buffer is too small"));
    }
    if (input.empty()) {
        return {};
    }
    const std::uint64_t first_block = offset / kBlock;
    const std::size_t skip = offset % kBlock;
    const std::size_t blocks = (skip + input.size() + kBlock - 1) / kBlock;

    std::vector<std::uint8_t> counters(blocks * kBlock);
    for (std::size_t i = 0; i < blocks; ++i) {
        const utils::CipherIv counter = counter_block(nonce, first_block + i);
        std::copy(counter.begin(), counter.end(), counters.begin() + i * kBlock);
    }
    // One block more than the input: the cipher routine pads block modes.
    std::vector<std::uint8_t> stream(counters.size() + kBlock);
    auto written = utils::cipher_transform(counters, stream, utils::CipherIv{}, key, aes_256_ecb(),
                                           0, utils::CipherDirection::Encrypt);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        output[i] = input[i] ^ stream[skip + i];
    }
    return {};
}

}  // namespace database
