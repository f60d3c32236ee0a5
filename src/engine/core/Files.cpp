/*
 * Reads and writes whole files with POSIX calls, giving failures back as a status or false with
 * the errno text. Saves meet in WriteAndRename, which fills and syncs a temporary, keeps a backup
 * if asked, renames the temporary over the target and syncs the directory. Reads go through
 * ReadAll, which takes regular files alone and holds them to a byte limit. Files that cannot be
 * used are renamed by MoveAside under a name from CorruptName. The state shared between calls is
 * the hook run by Written after a change has succeeded.
 */
#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Korvan::Engine {

namespace fs = std::filesystem;

namespace {

// Reads errno as it stands, so call it before an unlink, a close or anything else that may
// overwrite it.
std::string ErrnoText(const char* what, const fs::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// Closes the descriptor on every path out of WriteAtomically.
struct Descriptor {
    // -1 means nothing to close, whether the open failed or Close has already run.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // An explicit close can report an error, which the destructor cannot. fd is cleared whatever
    // the result, or the destructor would close a number that may by then belong to another file.
    bool Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

// write may take less than it was given, so the loop goes on from where it stopped: of 10000
// bytes, a first write of 4096 leaves 5904. Empty text succeeds without a write. On false, errno
// still tells why.
bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal came before any byte was taken, so the same call is simply made again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A descriptor to fsync, not to read: "saves/a.dat" opens "saves", "a.dat" opens "." and "/a.dat"
// opens "/". The caller closes it.
int OpenDirectoryOf(const fs::path& path) {
    const std::string& name = path.native();
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (slash == 0) return ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char dir[4096];
    // The terminator needs a place too, so 4095 characters is the longest directory name the
    // buffer takes.
    if (slash >= sizeof dir) return ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    name.copy(dir, slash);
    dir[slash] = '\0';
    return ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens path for writing without waiting (a FIFO put where a file belongs would block until
// something read it) and keeps it open only if it is a regular file. -1, with error, otherwise.
int OpenFileForWriting(const fs::path& path, int flags, const char* what, std::string& error) {
    // A FIFO with no reader fails here with ENXIO; one that has a reader opens and is turned away
    // by the type check below.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        error = ErrnoText(what, path);
        return -1;
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the answer holds for this very file
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("{} {}: not a regular file", what, path.string());
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SyncDescriptor(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}

// O_APPEND puts each write at the current end of the file. A failure part way leaves what was
// already written, and nothing is synced here.
bool Files::Append(const fs::path& path, std::string_view text, std::string& error) {
    Descriptor file{OpenFileForWriting(path, O_CREAT | O_APPEND, "cannot open", error)};
    if (file.fd < 0) return false;
    if (!WriteAll(file.fd, text)) {
        error = ErrnoText("cannot write", path);
        return false;
    }
    if (!file.Close()) {
        error = ErrnoText("cannot close", path);
        return false;
    }
    Written();
    return true;
}

// The error_code form does not throw; a path that cannot be examined counts as not existing.
bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// out is emptied first and holds text only after Ok. Missing leaves error as it was.
Files::ReadStatus Files::ReadAll(const fs::path& path, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        // A socket, or a device with no driver behind it: no file at all.
        const bool notAFile = errno == ENXIO || errno == ENODEV;
        // errno was tested before this line because building the message may change it.
        error = ErrnoText("cannot open", path);
        return notAFile ? ReadStatus::Refused : ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        error = ErrnoText("cannot examine", path);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = fmt::format("{} is {}, not a regular file", path.string(),
                            S_ISDIR(info.st_mode)    ? "a directory"
                            : S_ISFIFO(info.st_mode) ? "a FIFO"
                            : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                             : "a socket");
        return ReadStatus::Refused;
    }
    // Shared by the check before reading and the one during it; the buffer's memory is given up
    // along with the partial text.
    const auto tooLarge = [&] {
        error = fmt::format("{} is larger than {} bytes", path.string(), maxBytes);
        out.clear();
        out.shrink_to_fit();
        return ReadStatus::Refused;
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    // Only a hint that saves reallocations: the loop reads to the end of the file whatever size
    // was reported.
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", path);
            out.clear();
            return ReadStatus::Failed;
        }
        // The size was looked at before reading; a file that grows meanwhile is held to it too.
        if (static_cast<std::size_t>(got) > maxBytes - out.size()) return tooLarge();
        // The check above keeps out within maxBytes, so its subtraction cannot wrap. With a limit
        // of 10000, a first 8192 bytes leave room for 1808, and a read of 1809 is refused.
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return ReadStatus::Ok;
}

// Appends to the full name ("a.json" gives "a.json.tmp"), which keeps the temporary in the same
// directory, as a rename needs both names on one file system.
fs::path Files::TempPath(const fs::path& path) {
    fs::path temp = path;
    temp += ".tmp";
    return temp;
}

bool Files::WriteAtomically(const fs::path& path, std::string_view text, std::string& error) {
    return WriteAtomically(path, TempPath(path), text, error);
}

bool Files::WriteAtomically(const fs::path& path, const fs::path& temp, std::string_view text, std::string& error) {
    return WriteAndRename(path, temp, text, error, nullptr);
}

// backupTemp is built from backup, so backup must stay declared before it: members are initialised
// in the order of declaration.
Files::BackedUpPaths::BackedUpPaths(const fs::path& path)
    : file(path), temp(TempPath(path)), backup(fs::path(path) += ".bak"), backupTemp(TempPath(backup)) {}

bool Files::WriteKeepingBackup(const BackedUpPaths& paths, std::string_view text, std::string& error) {
    return WriteAndRename(paths.file, paths.temp, text, error, &paths);
}

bool Files::KeepBackup(const BackedUpPaths& paths) {
    // A link costs no copy and holds the old file's bytes as they are; NAME.bak is only ever
    // replaced by a rename, so it is never seen half made.
    ::unlink(paths.backupTemp.c_str());
    // link fails if the new name exists, hence the unlink first. Both names then share one file,
    // and renaming the new save over NAME leaves the old bytes to the backup.
    if (::link(paths.file.c_str(), paths.backupTemp.c_str()) != 0) {
        if (errno == ENOENT) return true;  // nothing to keep yet: the first save, or after a fallback
        // Some file systems have no hard links: copy instead.
        std::string text, error;
        if (ReadAll(paths.file, text, error) != ReadStatus::Ok) {
            Log::Warn("cannot keep a backup of {}: {}", paths.file.string(), error);
            return false;
        }
        // O_EXCL refuses a name that has reappeared since the unlink above, instead of writing
        // into whatever it is.
        Descriptor copy{OpenFileForWriting(paths.backupTemp, O_CREAT | O_TRUNC | O_EXCL, "cannot create", error)};
        if (copy.fd < 0 || !WriteAll(copy.fd, text) || !SyncDescriptor(copy.fd) || !copy.Close()) {
            // A failed open has filled error already; the later steps leave only errno.
            if (error.empty()) error = ErrnoText("cannot write", paths.backupTemp);
            Log::Warn("cannot keep a backup of {}: {}", paths.file.string(), error);
            ::unlink(paths.backupTemp.c_str());
            return false;
        }
    }
    // If backup is already a link to this same file, as after a save that failed at its last
    // rename, rename succeeds without doing anything and backupTemp stays until the next call
    // unlinks it.
    if (::rename(paths.backupTemp.c_str(), paths.backup.c_str()) != 0) {
        Log::Warn("cannot keep a backup of {}: {}", paths.file.string(), ErrnoText("cannot rename over", paths.backup));
        ::unlink(paths.backupTemp.c_str());
        return false;
    }
    return true;
}

// False also covers a name that could not be removed. Not to be called during a save, whose
// temporary it would delete.
bool Files::RemoveLeftover(const fs::path& temp) {
    if (::unlink(temp.c_str()) != 0) return false;
    Log::Warn("removed {}, left by a save that was cut short", temp.string());
    Written();
    return true;
}

bool Files::WriteAndRename(const fs::path& path, const fs::path& temp, std::string_view text, std::string& error,
                           const BackedUpPaths* backup) {
    // O_TRUNC lets a temporary left by an earlier crash be reused.
    Descriptor file{OpenFileForWriting(temp, O_CREAT | O_TRUNC, "cannot create", error)};
    if (file.fd < 0) return false;
    const auto fail = [&](const char* what) {
        error = ErrnoText(what, temp);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(file.fd, text)) return fail("cannot write");
    // The data must be on disk before the rename, or a power cut could leave the final name on an
    // empty or partial file.
    if (!SyncDescriptor(file.fd)) return fail("cannot sync");
    if (!file.Close()) return fail("cannot close");
    // Runs once the new text is complete, so a failed write leaves NAME.bak alone, and before the
    // rename, while the old file still has its name. The result is ignored: a missing backup does
    // not stop a save.
    if (backup) KeepBackup(*backup);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut. The new file is in place either
    // way, so a directory that cannot be synced is only worth a warning.
    // The directory's name is written out in place: a save builds no path.
    Descriptor directory{OpenDirectoryOf(path)};
    if (directory.fd < 0 || !SyncDescriptor(directory.fd)) {
        Log::Warn("saved {} but could not sync its directory: {}", path.string(), std::strerror(errno));
    }
    Written();
    return true;
}

fs::path Files::CorruptName(const fs::path& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path base = path;
    base += ".corrupt-";
    base += stamp;
    fs::path candidate = base;
    // The plain name counts as the first, so a second file in the same second ends in "Z-2".
    for (int n = 2; Exists(candidate); ++n) {
        candidate = base;
        candidate += fmt::format("-{}", n);
    }
    return candidate;
}

fs::path Files::MoveAside(const fs::path& path) {
    fs::path aside = CorruptName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) return {};
    Written();
    return aside;
}

// then lands in the middle of both messages, so word it like "starting from defaults".
bool Files::SetAside(const fs::path& path, std::string_view reason, std::string_view then) {
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
        Log::Error("{} is unreadable ({}) and cannot be moved aside ({}); {} and never writing over it",
                   path.string(), reason, std::strerror(errno), then);
        return false;
    }
    Log::Error("{} is unreadable ({}); moved it to {} and {}", path.string(), reason, aside.string(), then);
    return true;
}

}
