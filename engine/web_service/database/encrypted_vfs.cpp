/*
 * Stacks a layer on SQLite's default VFS: registration stores the platform VFS in pAppData, and
 * the callbacks fetch it from there to do the real work. Opening a file places our record and the
 * default one side by side in a single SQLite allocation, then settles the key and nonce before
 * SQLite can read or write. After that, reads and writes run the bytes through the keystream at
 * the plain offset while the stored position is kHeader higher. Sizes, truncation and size hints
 * are shifted the same way; locks, shared memory and path calls pass through with their arguments
 * unchanged.
 */
#include "engine/web_service/database/encrypted_vfs.h"

#include <openssl/crypto.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <mutex>
#include <random>
#include <span>
#include <vector>

#include "engine/runtime/settings/settings.h"
#include "engine/web_service/database/file_header.h"
#include "engine/web_service/database/file_keystream.h"

namespace database {

namespace {

// Signed on purpose: subtracting it from a smaller file size must give a negative number that can
// be clamped to 0, where an unsigned subtraction would wrap to a huge size.
constexpr sqlite3_int64 kHeader = static_cast<sqlite3_int64>(kFileHeaderSize);

// The layer's file record. SQLite allocates szOsFile bytes for it; the default
// VFS's own record follows at offset sizeof(EncryptedFile).
struct EncryptedFile {
    sqlite3_file base;  // the method table pointer, first as SQLite requires
    std::uint32_t magic;
    // Fixed once the open has succeeded: every stored byte depends on it, so changing it would
    // make the existing contents undecipherable.
    FileNonce nonce;
    // Each open file holds its own copy, which file_close wipes.
    utils::CipherKey key;
};
// SQLite aligns its allocations to 8 bytes; keep the default record there too.
static_assert(sizeof(EncryptedFile) % 8 == 0);

// The cast works because base is the first member, so SQLite's pointer and the record share one
// address.
EncryptedFile& record(sqlite3_file* file) {
    return *reinterpret_cast<EncryptedFile*>(file);
}

// Relies on register_once adding sizeof(EncryptedFile) to szOsFile; without that extra room the
// default VFS would write past SQLite's allocation.
sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(EncryptedFile));
}

sqlite3_vfs* default_vfs(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// --- File methods -----------------------------------------------------------

int file_close(sqlite3_file* file) {
    // The wipe has to happen here, because the record's memory belongs to SQLite once xClose
    // returns. OPENSSL_cleanse is used since a plain fill of memory that is not read again may be
    // optimized away.
    OPENSSL_cleanse(record(file).key.data(), record(file).key.size());
    sqlite3_file* base = inner(file);
    return base->pMethods->xClose(base);
}

// How many bytes of a short read at `offset` were really in the file.
std::size_t bytes_present(sqlite3_file* base, sqlite3_int64 offset, int amount) {
    // With 120 bytes stored, a read of 50 at plain offset 90 has 120 - 20 - 90 = 10 real bytes. An
    // offset beyond the end gives a negative number, clamped to 0.
    sqlite3_int64 size = 0;
    if (base->pMethods->xFileSize(base, &size) != SQLITE_OK) {
        return 0;
    }
    const sqlite3_int64 present = std::clamp<sqlite3_int64>(size - kHeader - offset, 0, amount);
    return static_cast<std::size_t>(present);
}

int file_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* base = inner(file);
    // Only the stored position moves by kHeader. The keystream below takes the plain offset, so
    // plain byte 100 is read from stored byte 120 but deciphered as byte 100, matching file_write.
    const int rc = base->pMethods->xRead(base, buffer, amount, offset + kHeader);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        return rc;
    }
    // A short read leaves zeros after the bytes it got; only those are ours to
    // decipher, the zeros stay zeros as SQLite expects.
    std::span<std::uint8_t> bytes(
        static_cast<std::uint8_t*>(buffer),
        rc == SQLITE_OK ? static_cast<std::size_t>(amount) : bytes_present(base, offset, amount));
    const EncryptedFile& self = record(file);
    // Deciphers in place, which apply_keystream permits when input and output are the same bytes.
    if (!apply_keystream(bytes, bytes, static_cast<std::uint64_t>(offset), self.nonce, self.key)) {
        // Clears the buffer so that a failed call does not leave enciphered bytes where SQLite
        // expects a page.
        std::fill(bytes.begin(), bytes.end(), 0);
        return SQLITE_INTERNAL;
    }
    if (rc == SQLITE_IOERR_SHORT_READ) {
        // SQLite requires the unread tail to be zero. The short-read code is still returned below,
        // because SQLite treats it differently from a full read.
        std::fill(static_cast<std::uint8_t*>(buffer) + bytes.size(),
                  static_cast<std::uint8_t*>(buffer) + amount, 0);
    }
    return rc;
}

int file_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    const EncryptedFile& self = record(file);
    std::span<const std::uint8_t> plain(static_cast<const std::uint8_t*>(buffer),
                                        static_cast<std::size_t>(amount));
    // The bytes go to a separate buffer because SQLite's is const and usually a live cache page:
    // enciphering it in place would corrupt what SQLite goes on using.
    std::vector<std::uint8_t> sealed(plain.size());
    if (!apply_keystream(plain, sealed, static_cast<std::uint64_t>(offset), self.nonce, self.key)) {
        return SQLITE_INTERNAL;
    }
    sqlite3_file* base = inner(file);
    return base->pMethods->xWrite(base, sealed.data(), amount, offset + kHeader);
}

// Truncating to 0 leaves 20 stored bytes, so the header survives and the nonce in memory still
// matches the file.
int file_truncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xTruncate(base, size + kHeader);
}

int file_sync(sqlite3_file* file, int flags) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xSync(base, flags);
}

// A stored size of 8212 is reported as 8192. An empty file opened read-only has no header, and 0 -
// 20 is raised to 0.
int file_size(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* base = inner(file);
    sqlite3_int64 stored = 0;
    const int rc = base->pMethods->xFileSize(base, &stored);
    if (rc != SQLITE_OK) {
        return rc;
    }
    *size = std::max<sqlite3_int64>(stored - kHeader, 0);
    return SQLITE_OK;
}

// The lock level is tracked in the default record, so this layer has no lock state to keep in
// step.
int file_lock(sqlite3_file* file, int level) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xLock(base, level);
}

int file_unlock(sqlite3_file* file, int level) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xUnlock(base, level);
}

int file_check_reserved_lock(sqlite3_file* file, int* result) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xCheckReservedLock(base, result);
}

// The size hint is shifted in a local copy, leaving SQLite's own argument untouched: a hint of
// 8192 reaches the default file as 8212. Other operations get the caller's pointer directly, so
// one that carries a file size or position would need the same treatment.
int file_control(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* base = inner(file);
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        // A size in the plain view; the default file may grow the file to it.
        sqlite3_int64 hint = *static_cast<sqlite3_int64*>(argument) + kHeader;
        return base->pMethods->xFileControl(base, op, &hint);
    }
    return base->pMethods->xFileControl(base, op, argument);
}

int file_sector_size(sqlite3_file* file) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xSectorSize(base);
}

int file_device_characteristics(sqlite3_file* file) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xDeviceCharacteristics(base);
}

int file_shm_map(sqlite3_file* file, int page, int page_size, int extend, void volatile** out) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xShmMap(base, page, page_size, extend, out);
}

// Here offset and count number lock slots in the shared memory, not bytes of the file, so kHeader
// must not be added.
int file_shm_lock(sqlite3_file* file, int offset, int count, int flags) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xShmLock(base, offset, count, flags);
}

void file_shm_barrier(sqlite3_file* file) {
    sqlite3_file* base = inner(file);
    base->pMethods->xShmBarrier(base);
}

int file_shm_unmap(sqlite3_file* file, int delete_flag) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xShmUnmap(base, delete_flag);
}

// A mapped page would be the enciphered bytes; "not mapped" makes SQLite read.
int file_fetch(sqlite3_file*, sqlite3_int64, int, void** page) {
    *page = nullptr;
    return SQLITE_OK;
}

// file_fetch hands out no page, so no enciphered mapping comes back through here; SQLite may still
// call it with a null page to have a mapping dropped.
int file_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* base = inner(file);
    return base->pMethods->xUnfetch(base, offset, page);
}

// One constant table per method-table version, so that a file offers SQLite
// exactly the methods its default file has.
constexpr sqlite3_io_methods make_methods(int version) {
    // Value-initialized, so methods above the requested version stay null.
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = file_close;
    methods.xRead = file_read;
    methods.xWrite = file_write;
    methods.xTruncate = file_truncate;
    methods.xSync = file_sync;
    methods.xFileSize = file_size;
    methods.xLock = file_lock;
    methods.xUnlock = file_unlock;
    methods.xCheckReservedLock = file_check_reserved_lock;
    methods.xFileControl = file_control;
    methods.xSectorSize = file_sector_size;
    methods.xDeviceCharacteristics = file_device_characteristics;
    // SQLite looks at the version and xShmMap to decide whether a write-ahead log is possible, so
    // a version 1 file must not appear to have shared memory.
    if (version >= 2) {
        methods.xShmMap = file_shm_map;
        methods.xShmLock = file_shm_lock;
        methods.xShmBarrier = file_shm_barrier;
        methods.xShmUnmap = file_shm_unmap;
    }
    if (version >= 3) {
        methods.xFetch = file_fetch;
        methods.xUnfetch = file_unfetch;
    }
    return methods;
}

// Indexed by version minus one. The tables are static because an open file keeps a pointer to its
// table until it is closed.
constexpr std::array<sqlite3_io_methods, 3> kMethods = {make_methods(1), make_methods(2),
                                                        make_methods(3)};

// --- Opening ----------------------------------------------------------------

int write_fresh_header(sqlite3_file* base, EncryptedFile& self) {
    try {
        std::random_device source;
        for (std::uint8_t& byte : self.nonce) {
            byte = static_cast<std::uint8_t>(source() & 0xFF);
        }
    } catch (const std::exception&) {
        // The exception is turned into a result code because it must not travel through SQLite's C
        // frames.
        return SQLITE_INTERNAL;
    }
    self.magic = kFileMagic;
    std::array<std::uint8_t, kFileHeaderSize> header{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's byte order: i = 0 stores DB and i = 3 stores
        // AE. read_header and check_file_header assemble the number the same way.
        header[i] = static_cast<std::uint8_t>(kFileMagic >> (8 * i));
    }
    std::copy(self.nonce.begin(), self.nonce.end(), header.begin() + 4);
    return base->pMethods->xWrite(base, header.data(), static_cast<int>(header.size()), 0);
}

// The caller has already checked that 20 bytes exist. A failed read returns its own code, which
// keeps an I/O error distinct from SQLITE_NOTADB, the answer for a wrong magic.
int read_header(sqlite3_file* base, EncryptedFile& self) {
    std::array<std::uint8_t, kFileHeaderSize> header{};
    const int rc = base->pMethods->xRead(base, header.data(), static_cast<int>(header.size()), 0);
    if (rc != SQLITE_OK) {
        return rc;
    }
    self.magic = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        self.magic |= static_cast<std::uint32_t>(header[i]) << (8 * i);
    }
    // The 20 - 4 = 16 remaining bytes exactly fill the nonce.
    std::copy(header.begin() + 4, header.end(), self.nonce.begin());
    return self.magic == kFileMagic ? SQLITE_OK : SQLITE_NOTADB;
}

int vfs_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
             int* out_flags) {
    // SQLite's memory may hold anything, so both method pointers are cleared first: they later
    // tell whether there is something to close.
    EncryptedFile& self = record(file);
    self.base.pMethods = nullptr;
    self.magic = 0;
    self.nonce = {};
    sqlite3_file* base = inner(file);
    base->pMethods = nullptr;

    sqlite3_vfs* platform = default_vfs(vfs);
    int opened_flags = 0;
    int rc = platform->xOpen(platform, name, base, flags, &opened_flags);
    if (out_flags != nullptr) {
        *out_flags = opened_flags;
    }
    if (rc != SQLITE_OK) {
        // SQLite closes only what carries a method table of ours.
        if (base->pMethods != nullptr) {
            // Our own table is still null here, so SQLite will not call file_close, and a default
            // file left half open would leak.
            base->pMethods->xClose(base);
        }
        return rc;
    }
    // From here SQLite closes the file through the layer even when opening fails.
    self.base.pMethods = &kMethods[std::clamp(base->pMethods->iVersion, 1, 3) - 1];

    // Fetched only after our method table is set, so a missing key can simply return: SQLite then
    // calls file_close, which closes the default file.
    auto key = settings::database_key();
    if (!key) {
        return SQLITE_INTERNAL;
    }
    key->copy_to(self.key);

    sqlite3_int64 size = 0;
    rc = base->pMethods->xFileSize(base, &size);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // The size picks the path: 20 bytes or more must carry our header, 1 to 19 cannot hold one and
    // are refused, and 0 means a file that can still be given a header.
    if (size >= kHeader) {
        return read_header(base, self);
    }
    if (size > 0) {
        return SQLITE_NOTADB;
    }
    // The default VFS falls back to read-only when it may not write the file.
    const bool writable =
        (flags & SQLITE_OPEN_READWRITE) != 0 && (opened_flags & SQLITE_OPEN_READONLY) == 0;
    if (writable) {
        return write_fresh_header(base, self);
    }
    // An empty file that cannot become ours (a journal left empty by a crash,
    // opened to see whether it is hot) reads as empty instead of failing.
    self.magic = kFileMagic;
    return SQLITE_OK;
}

// --- Forwarded VFS methods --------------------------------------------------

int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    // Like the forwards below, this passes the platform's own record as the first argument,
    // because the default methods look up their private data through it.
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xDelete(platform, name, sync_dir);
}

int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xAccess(platform, name, flags, result);
}

// SQLite sizes the output buffer from mxPathname, which register_once copies from the platform, so
// the platform's longest path fits.
int vfs_full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xFullPathname(platform, name, size, out);
}

void* vfs_dl_open(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xDlOpen(platform, name);
}

void vfs_dl_error(sqlite3_vfs* vfs, int size, char* message) {
    sqlite3_vfs* platform = default_vfs(vfs);
    platform->xDlError(platform, size, message);
}

// The declaration reads as a function taking a VFS, a library and a symbol name, and returning a
// pointer to a void function.
void (*vfs_dl_sym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xDlSym(platform, library, symbol);
}

void vfs_dl_close(sqlite3_vfs* vfs, void* library) {
    sqlite3_vfs* platform = default_vfs(vfs);
    platform->xDlClose(platform, library);
}

// Serves SQLite's own requests for random bytes; file nonces are drawn separately in
// write_fresh_header.
int vfs_randomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xRandomness(platform, size, out);
}

int vfs_sleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xSleep(platform, microseconds);
}

int vfs_current_time(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xCurrentTime(platform, now);
}

int vfs_get_last_error(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xGetLastError(platform, size, out);
}

// Installed only when the platform is version 2 or later; the three system-call forwards below
// need version 3. Calling them on an older platform would go through members it does not have.
int vfs_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xCurrentTimeInt64(platform, now);
}

int vfs_set_system_call(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xSetSystemCall(platform, name, call);
}

sqlite3_syscall_ptr vfs_get_system_call(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xGetSystemCall(platform, name);
}

const char* vfs_next_system_call(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* platform = default_vfs(vfs);
    return platform->xNextSystemCall(platform, name);
}

// Filled once, from the default VFS, under the registration's once-flag;
// SQLite keeps a pointer to it for the rest of the process.
sqlite3_vfs encrypted_vfs_record{};

int register_once() {
    // A null name asks for the current default VFS, which becomes the layer beneath ours.
    sqlite3_vfs* platform = sqlite3_vfs_find(nullptr);
    if (platform == nullptr) {
        return SQLITE_ERROR;
    }
    sqlite3_vfs& vfs = encrypted_vfs_record;
    // Capped at 3, the newest layout filled in here, and never above the platform's own: a version
    // 2 platform gives a version 2 layer without the system-call members.
    vfs.iVersion = std::min(platform->iVersion, 3);
    // Room for both records in one allocation, which inner() depends on.
    vfs.szOsFile = static_cast<int>(sizeof(EncryptedFile)) + platform->szOsFile;
    vfs.mxPathname = platform->mxPathname;
    vfs.zName = kEncryptedVfsName;
    vfs.pAppData = platform;
    vfs.xOpen = vfs_open;
    vfs.xDelete = vfs_delete;
    vfs.xAccess = vfs_access;
    vfs.xFullPathname = vfs_full_pathname;
    vfs.xDlOpen = vfs_dl_open;
    vfs.xDlError = vfs_dl_error;
    vfs.xDlSym = vfs_dl_sym;
    vfs.xDlClose = vfs_dl_close;
    vfs.xRandomness = vfs_randomness;
    vfs.xSleep = vfs_sleep;
    vfs.xCurrentTime = vfs_current_time;
    vfs.xGetLastError = vfs_get_last_error;
    if (vfs.iVersion >= 2) {
        vfs.xCurrentTimeInt64 = vfs_current_time_int64;
    }
    if (vfs.iVersion >= 3) {
        vfs.xSetSystemCall = vfs_set_system_call;
        vfs.xGetSystemCall = vfs_get_system_call;
        vfs.xNextSystemCall = vfs_next_system_call;
    }
    // The 0 leaves the default VFS as it was, so a connection reaches this layer only by asking
    // for kEncryptedVfsName.
    return sqlite3_vfs_register(&vfs, 0);
}

}  // namespace

int register_encrypted_vfs() {
    static std::once_flag once;
    static int result = SQLITE_ERROR;
    // Callers arriving during the first registration wait for it to finish, so the result they
    // read afterwards is complete.
    std::call_once(once, [] { result = register_once(); });
    return result;
}

}  // namespace database
