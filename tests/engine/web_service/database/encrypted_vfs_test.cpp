/*
 * Calls the encrypting VFS through its sqlite3_file method table, with no SQLite connection in
 * between, and compares what the layer gives back with the raw bytes on disk. A stored file is a
 * 20-byte header, 4 bytes of magic and 16 of nonce, followed by the enciphered content, so plain
 * offset n lies at file offset 20 + n. The fixture sets the key and registers the layer before a
 * test opens a LayerFile, which forwards reads, writes and size calls to the layer. The tests
 * plant and inspect stored bytes past the layer with write_bytes and read_bytes.
 */
#include "engine/web_service/database/encrypted_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/runtime/utils/cipher.h"
#include "engine/web_service/database/file_header.h"
#include "engine/web_service/database/file_keystream.h"
#include "scratch.h"

namespace {

using database_test::read_bytes;
using database_test::write_bytes;

// SQLite passes a file type with the access flags on xOpen; these tests open everything as a main
// database.
constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB;
// Without the create flag the file has to exist already.
constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;

// One file opened through the layer, called the way SQLite calls it.
class LayerFile {
public:
    // A VFS states in szOsFile how many bytes its file object needs, and the caller supplies them.
    // The size is rounded up to 16-byte elements: 100 bytes would take (100 + 15) / 16 = 7
    // elements, or 112 bytes. The elements start zeroed, so pMethods is null until xOpen sets it.
    // The name comes from sqlite3_create_filename because a VFS may look for SQLite's extra name
    // data behind the path.
    LayerFile(sqlite3_vfs* vfs, const std::filesystem::path& path, int flags)
        : memory_((static_cast<std::size_t>(vfs->szOsFile) + 15) / 16),
          name_(sqlite3_create_filename(path.c_str(), "", "", 0, nullptr)),
          file_(reinterpret_cast<sqlite3_file*>(memory_.data())) {
        // The result is kept, not asserted, since some tests expect the open to fail.
        open_result_ = vfs->xOpen(vfs, name_, file_, flags, nullptr);
    }
    // A copy would close the same file and free the same name twice.
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;
    ~LayerFile() {
        // By SQLite's rule xClose is due whenever xOpen left pMethods set, even if the open
        // failed, and must not be called when it is null.
        if (file_->pMethods != nullptr) {
            file_->pMethods->xClose(file_);
        }
        // Freed only after the close, because a VFS may keep using the name pointer while the file
        // is open.
        sqlite3_free_filename(name_);
    }

    int open_result() const { return open_result_; }
    // This and the calls below go through pMethods, which may be null after a failed open, so
    // tests assert open_result() first.
    int write(std::int64_t offset, std::span<const std::uint8_t> bytes) {
        return file_->pMethods->xWrite(file_, bytes.data(), static_cast<int>(bytes.size()), offset);
    }
    int read(std::int64_t offset, std::span<std::uint8_t> bytes) {
        return file_->pMethods->xRead(file_, bytes.data(), static_cast<int>(bytes.size()), offset);
    }
    std::int64_t size() {
        // Starts at -1, so a call that reports success without setting the size shows up.
        sqlite3_int64 size = -1;
        EXPECT_EQ(file_->pMethods->xFileSize(file_, &size), SQLITE_OK);
        return size;
    }
    int truncate(std::int64_t size) { return file_->pMethods->xTruncate(file_, size); }

private:
    // Must be declared before file_, which points into it: members are initialized in order of
    // declaration.
    std::vector<std::max_align_t> memory_;
    sqlite3_filename name_;
    sqlite3_file* file_;
    int open_result_ = SQLITE_ERROR;
};

// Repeatable test bytes. The i >> 8 term keeps the sequence from repeating every 256 bytes: with
// seed 7, byte 0 is 119 and byte 256 is 120. Data taken from the wrong page therefore does not
// compare equal.
std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
    }
    return bytes;
}

// The nonce as a 128-bit little-endian number plus `count`, written back.
utils::CipherIv add_little_endian(const database::FileNonce& nonce, std::uint64_t count) {
    unsigned __int128 value = 0;
    // Runs from byte 15 down to byte 0, so nonce[0] ends up as the lowest eight bits. The
    // decrement sits in the condition because an unsigned index cannot go below zero.
    for (std::size_t i = 16; i-- > 0;) {
        value = (value << 8) | nonce[i];
    }
    // Carries pass through all 16 bytes, and a sum beyond 128 bits wraps to zero.
    value += count;
    utils::CipherIv bytes{};
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return bytes;
}

// Needs at least the 20 header bytes; the nonce is bytes 4 to 19.
database::FileNonce nonce_of(const std::vector<std::uint8_t>& file_bytes) {
    database::FileNonce nonce{};
    std::copy(file_bytes.begin() + 4, file_bytes.begin() + 20, nonce.begin());
    return nonce;
}

class EncryptedVfs : public testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so a repeated registration in one process must also return
        // SQLITE_OK.
        ASSERT_EQ(database::register_encrypted_vfs(), SQLITE_OK);
        vfs_ = sqlite3_vfs_find(database::kEncryptedVfsName);
        ASSERT_NE(vfs_, nullptr);
        // A null name asks SQLite for its default VFS.
        ASSERT_NE(sqlite3_vfs_find(nullptr), vfs_) << "the layer must not be the default VFS";
    }

    // Does not check the result; the caller reads open_result().
    std::unique_ptr<LayerFile> open(const std::filesystem::path& path, int flags = kReadWrite) {
        return std::make_unique<LayerFile>(vfs_, path, flags);
    }

    // Set up before SetUp and the test body run, so the key is in place for every open.
    zelto_test::ScopedEnv key_{"ZELTO_DATABASE_KEY", database_test::kTestKeyHex};
    database_test::ScratchDir dir_;
    sqlite3_vfs* vfs_ = nullptr;
};

TEST_F(EncryptedVfs, NewFileGetsMagicAndANonceOfItsOwn) {
    std::vector<database::FileNonce> nonces;
    for (const char* name : {"a.db", "b.db"}) {
        auto file = open(dir_ / name);
        ASSERT_EQ(file->open_result(), SQLITE_OK);
        // Opening alone writes the header: the layer reports 0 bytes while the disk holds 20.
        EXPECT_EQ(file->size(), 0);
        const auto bytes = read_bytes(dir_ / name);
        ASSERT_EQ(bytes.size(), 20u);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
                  (std::vector<std::uint8_t>{0xDB, 0x00, 0x50, 0xAE}));
        nonces.push_back(nonce_of(bytes));
    }
    // Two files under one key and one nonce would share a keystream, and XORing them would cancel
    // it out.
    EXPECT_NE(nonces[0], nonces[1]);
}

TEST_F(EncryptedVfs, SizeAndTruncateWorkOnThePlainView) {
    const auto path = dir_ / "sizes.db";
    auto file = open(path);
    ASSERT_EQ(file->open_result(), SQLITE_OK);
    const auto header = read_bytes(path);

    ASSERT_EQ(file->write(0, pattern(4096, 1)), SQLITE_OK);
    // 4096 plain bytes plus the 20 of the header; the cut to 100 below leaves 120 in the same way.
    EXPECT_EQ(std::filesystem::file_size(path), 4116u);
    EXPECT_EQ(file->size(), 4096);

    ASSERT_EQ(file->truncate(100), SQLITE_OK);
    EXPECT_EQ(std::filesystem::file_size(path), 120u);
    EXPECT_EQ(file->size(), 100);

    ASSERT_EQ(file->truncate(0), SQLITE_OK);
    // Truncating to nothing keeps the header byte for byte, nonce included.
    EXPECT_EQ(read_bytes(path), header);
    EXPECT_EQ(file->size(), 0);
}

// SQLite writes a journal header in one call and reads it field by field,
// and reads write-ahead-log frames whole that it wrote in two pieces: every
// read chunking must decipher every write chunking.
TEST_F(EncryptedVfs, ReadsDecipherWritesOfAnyChunking) {
    constexpr std::size_t kSize = 8192;
    struct Piece {
        std::size_t offset;
        std::size_t length;
    };
    // Repeats the lengths in turn and clips the last piece to the end: {24, 4096} gives pieces of
    // 24, 4096, 24 and 4048 bytes. At least one length must be above zero, or the loop never ends.
    auto split = [](std::vector<std::size_t> lengths) {
        std::vector<Piece> pieces;
        std::size_t offset = 0;
        for (std::size_t i = 0; offset < kSize; ++i) {
            const std::size_t length = std::min(lengths[i % lengths.size()], kSize - offset);
            pieces.push_back({offset, length});
            offset += length;
        }
        return pieces;
    };
    struct Chunking {
        const char* name;
        std::vector<Piece> pieces;
    };
    std::vector<Piece> header_fields;  // 4-byte fields over the first 32 bytes, then the rest
    for (std::size_t offset = 0; offset < 32; offset += 4) {
        header_fields.push_back({offset, 4});
    }
    header_fields.push_back({32, kSize - 32});
    // The second page is written first, so that write starts beyond the end of the file.
    std::vector<Piece> backwards = split({4096});
    std::reverse(backwards.begin(), backwards.end());

    // Each entry serves for both writing and reading, which makes 49 pairs. The unaligned lengths
    // add up to 186, not a multiple of 16, so each round meets the 16-byte blocks at other
    // positions.
    const std::vector<Chunking> chunkings = {
        {"one call", {{0, kSize}}},
        {"whole pages", split({4096})},
        {"pages written last first", backwards},
        {"header fields", header_fields},
        {"frame header then page (24 + 4096)", split({24, 4096})},
        {"unaligned pieces across blocks", split({13, 7, 33, 1, 100, 15, 17})},
        {"single bytes", split({1})},
    };
    const auto plain = pattern(kSize, 7);
    int file_number = 0;
    for (const auto& writing : chunkings) {
        const auto path = dir_ / ("chunks" + std::to_string(file_number++) + ".db");
        auto file = open(path);
        ASSERT_EQ(file->open_result(), SQLITE_OK);
        for (const auto& piece : writing.pieces) {
            ASSERT_EQ(file->write(static_cast<std::int64_t>(piece.offset),
                                  std::span(plain).subspan(piece.offset, piece.length)),
                      SQLITE_OK);
        }
        for (const auto& reading : chunkings) {
            SCOPED_TRACE(testing::Message()
                         << "written in " << writing.name << ", read in " << reading.name);
            std::vector<std::uint8_t> read_back(kSize, 0);
            for (const auto& piece : reading.pieces) {
                ASSERT_EQ(file->read(static_cast<std::int64_t>(piece.offset),
                                     std::span(read_back).subspan(piece.offset, piece.length)),
                          SQLITE_OK);
            }
            EXPECT_EQ(read_back, plain);
        }
    }
}

// The file's bytes behind the header are the plain bytes XOR counter mode's
// keystream under the counter block nonce + (plain offset / 16), whatever
// pieces the bytes were written in.
TEST_F(EncryptedVfs, StoredBytesFollowTheCounterOfTheirBlock) {
    const auto path = dir_ / "layout.db";
    // The 0xFF bytes are there to make a long carry; the magic and this nonce are planted as a
    // ready header, so the test can predict every counter.
    const database::FileNonce nonce = {0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0x7F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    std::vector<std::uint8_t> header = {0xDB, 0x00, 0x50, 0xAE};
    header.insert(header.end(), nonce.begin(), nonce.end());
    write_bytes(path, header);

    const auto plain = pattern(4096, 3);
    const auto plain_copy = plain;
    {
        auto file = open(path);
        ASSERT_EQ(file->open_result(), SQLITE_OK);
        // The cuts at 5 and 35 fall inside blocks 0 and 2 of the page, so later writes must resume
        // in the middle of a block's keystream.
        ASSERT_EQ(file->write(4096, std::span(plain).first(5)), SQLITE_OK);
        ASSERT_EQ(file->write(4096 + 5, std::span(plain).subspan(5, 30)), SQLITE_OK);
        ASSERT_EQ(file->write(4096 + 35, std::span(plain).subspan(35)), SQLITE_OK);
        EXPECT_EQ(plain, plain_copy) << "the caller's buffer must not change";
    }

    const auto stored = read_bytes(path);
    // The first page was never written but still counts towards the length; its content is not
    // checked.
    ASSERT_EQ(stored.size(), 20u + 8192u);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 20), header);
    // The page's first block has counter nonce + 256, added little-endian:
    // the carry runs through the eight 0xFF bytes into the ninth.
    const utils::CipherIv first_counter = {0xFB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0x80, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    EXPECT_EQ(add_little_endian(nonce, 256), first_counter);
    // The page starts at plain offset 4096, which is block 4096 / 16 = 256. Each block is
    // enciphered alone under its own counter, so the expected bytes do not depend on how the
    // cipher steps a counter from block to block.
    for (std::size_t block = 0; block < 256; ++block) {
        const utils::CipherIv counter = add_little_endian(nonce, 256 + block);
        std::array<std::uint8_t, 16> plain_block{};
        std::copy_n(plain.begin() + block * 16, 16, plain_block.begin());
        std::array<std::uint8_t, 16> expected{};
        ASSERT_TRUE(utils::encrypt_into(plain_block, expected, counter, database_test::test_key(),
                                        utils::aes_256_ctr()));
        ASSERT_TRUE(
            std::equal(expected.begin(), expected.end(), stored.begin() + 20 + 4096 + block * 16))
            << "block " << block;
    }
}

TEST_F(EncryptedVfs, SamePageDiffersBetweenFiles) {
    const auto plain = pattern(4096, 5);
    std::vector<std::vector<std::uint8_t>> stored;
    for (const char* name : {"one.db", "two.db"}) {
        auto file = open(dir_ / name);
        ASSERT_EQ(file->open_result(), SQLITE_OK);
        ASSERT_EQ(file->write(0, plain), SQLITE_OK);
        const auto bytes = read_bytes(dir_ / name);
        // The header is left out, as its nonce alone would make the files differ.
        stored.emplace_back(bytes.begin() + 20, bytes.end());
    }
    EXPECT_NE(stored[0], stored[1]);
    EXPECT_NE(stored[0], plain);
}

TEST_F(EncryptedVfs, ShortReadDeciphersTheBytesItGot) {
    const auto path = dir_ / "short.db";
    auto file = open(path);
    ASSERT_EQ(file->open_result(), SQLITE_OK);
    const auto plain = pattern(40, 9);
    ASSERT_EQ(file->write(0, plain), SQLITE_OK);

    struct Case {
        std::int64_t offset;
        std::size_t length;
        std::size_t present;
    };
    // With 40 bytes stored, a read of 32 at offset 29 gets 11, starting at byte 13 of its block.
    // Reads at or past the end get none.
    for (const Case c : {Case{0, 64, 40}, Case{29, 32, 11}, Case{40, 16, 0}, Case{100, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " length " << c.length);
        // The 0xEE filling shows whether the missing part was really zeroed, as SQLite demands of
        // a short read.
        std::vector<std::uint8_t> buffer(c.length, 0xEE);
        EXPECT_EQ(file->read(c.offset, buffer), SQLITE_IOERR_SHORT_READ);
        std::vector<std::uint8_t> expected(c.length, 0);
        // The clamp keeps the iterator within the 40 bytes for offset 100, where nothing is
        // copied.
        std::copy_n(plain.begin() + std::min<std::int64_t>(c.offset, 40), c.present,
                    expected.begin());
        EXPECT_EQ(buffer, expected);
    }
}

TEST_F(EncryptedVfs, FilesWithoutOurHeaderDoNotOpen) {
    std::vector<std::uint8_t> plain_sqlite(4096, 0);
    const std::string sqlite_magic("SQLite format 3");
    std::copy(sqlite_magic.begin(), sqlite_magic.end(), plain_sqlite.begin());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> contents;
    };
    // Either fault is enough to refuse a file: fewer than 20 bytes, even with the right magic, or
    // the wrong magic at sufficient length. The last pattern starts with 34, not 0xDB.
    const Case cases[] = {
        {"plain SQLite file", plain_sqlite},
        {"two bytes", {0xDB, 0x00}},
        {"magic but shorter than the header", {0xDB, 0x00, 0x50, 0xAE, 1, 2, 3}},
        {"19 bytes", std::vector<std::uint8_t>(19, 0xAB)},
        {"wrong magic", pattern(100, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / "foreign.db";
        write_bytes(path, c.contents);
        // The temporary closes at the end of this statement, so the bytes are compared after the
        // close.
        EXPECT_EQ(open(path)->open_result(), SQLITE_NOTADB);
        EXPECT_EQ(read_bytes(path), c.contents);
        EXPECT_EQ(database::check_file_header(path), database::FileHeaderCheck::Foreign);
    }
}

// An empty file normally gets its header on opening, but a read-only open cannot write one, so the
// file must pass as empty and stay at 0 bytes.
TEST_F(EncryptedVfs, EmptyFileOpenedReadOnlyReadsAsEmpty) {
    const auto path = dir_ / "empty-journal";
    write_bytes(path, {});
    auto file = open(path, kReadOnly);
    ASSERT_EQ(file->open_result(), SQLITE_OK);
    EXPECT_EQ(file->size(), 0);
    std::vector<std::uint8_t> first(1, 0xEE);
    // SQLite reads a journal's first byte in this way to tell whether there is anything to roll
    // back.
    EXPECT_EQ(file->read(0, first), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(FileHeaderCheck, ProvesNothingWithoutAReadableRegularFile) {
    database_test::ScratchDir dir;
    // Exactly 20 bytes, the shortest complete header; the zero nonce is accepted as it stands.
    write_bytes(dir / "ours",
                {0xDB, 0x00, 0x50, 0xAE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    write_bytes(dir / "empty", {});
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(database::check_file_header(dir / "ours"), database::FileHeaderCheck::Ours);
    // Empty counts as ours, matching the layer, which turns an empty file into a database.
    EXPECT_EQ(database::check_file_header(dir / "empty"), database::FileHeaderCheck::Ours);
    // A folder or a missing path gives Unknown, not Foreign, so neither is mistaken for another
    // program's file.
    EXPECT_EQ(database::check_file_header(dir / "folder"), database::FileHeaderCheck::Unknown);
    EXPECT_EQ(database::check_file_header(dir / "missing"), database::FileHeaderCheck::Unknown);
}

}  // namespace
