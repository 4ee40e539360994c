/*
 * Takes the exclusive lock on a database path by opening a file beside it and write-locking that
 * open file description without waiting. The raw descriptor goes into a Descriptor before the lock
 * is tried, so a failed attempt closes it again. On success the StorageLock carries it on, and the
 * lock lasts until the last copy is gone.
 */
#include "engine/web_service/database/storage_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace database {

namespace {

std::unexpected<Error> lock_failure(const char* what, const std::filesystem::path& file,
                                    int error) {
    return std::unexpected(Error{
        .code = 0,
        .message =
            fmt::format("{} {}: {}", what, file.string(), std::system_category().message(error)),
    });
}

// The suffix goes after the whole name and replaces no extension: "engine.db" gives
// "engine.db-lock".
std::filesystem::path lock_file_of(const std::filesystem::path& database) {
    return database.string() + "-lock";
}

}  // namespace

class StorageLock::Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Closing the description's only descriptor releases its lock.
    ~Descriptor() { ::close(fd_); }

private:
    int fd_;
};

std::expected<StorageLock, Error> StorageLock::take(const std::filesystem::path& database) {
    const std::filesystem::path file = lock_file_of(database);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return lock_failure("cannot open", file, errno);
    }
    // From here on this object owns fd, so the failure returns below need no close of their own.
    auto held = std::make_shared<const Descriptor>(fd);
    // The braces zero every field, which OFD locks need: the system rejects a request whose l_pid
    // is not 0.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // Start 0, length 0: the whole file, as far as it ever grows.
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        // Copied at once, because later library calls may overwrite errno.
        const int error = errno;
        if (error == EAGAIN || error == EACCES) {
            return std::unexpected(
                Error{.code = 0, .message = "storage in use by another program", .in_use = true});
        }
        return lock_failure("cannot lock", file, error);
    }
    return StorageLock(database, std::move(held));
}

}  // namespace database
