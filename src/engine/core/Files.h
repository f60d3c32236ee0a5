#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The engine's file I/O for records and preferences. Every write goes through WriteAtomically, so
// a browser back end has one place to add its sync step after the rename.
class Files final {
public:
    // Missing: nothing there, the normal first-launch case. Refused: what stands there is no file
    // the game could have written (a directory, a device, a FIFO, a socket, more than maxBytes).
    // Failed: a file that could not be opened or read (permission, I/O error), through no fault of
    // its content. Refused and Failed fill error.
    enum class ReadStatus { Ok, Missing, Refused, Failed };

    // Far above any record, table or font the game ships; a file beyond it is not one of them.
    static constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

    static bool Exists(const std::filesystem::path& path);

    // Reads the whole of a regular file into out. Opens without blocking, so a FIFO put in a file's
    // place cannot hang the game, and never reads more than maxBytes.
    static ReadStatus ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                              std::size_t maxBytes = kMaxReadBytes);

    // Writes NAME.tmp beside path, flushes and fsyncs it, renames it over path and fsyncs the
    // directory: a crash at any instant leaves the old file or the new one. On failure the old file
    // is untouched, the temporary is removed and error says why.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);
    // The same with the temporary's path given (TempPath(path)), so a save builds no path.
    static bool WriteAtomically(const std::filesystem::path& path, const std::filesystem::path& temp,
                                std::string_view text, std::string& error);
    static std::filesystem::path TempPath(const std::filesystem::path& path);

    // The paths of a save that keeps the previous file as NAME.bak, made once per record.
    struct BackedUpPaths {
        std::filesystem::path file, temp, backup, backupTemp;  // NAME, NAME.tmp, NAME.bak, NAME.bak.tmp
        BackedUpPaths() = default;  // for a record with no file behind it
        explicit BackedUpPaths(const std::filesystem::path& path);
    };
    // WriteAtomically, keeping the file it replaces as NAME.bak: a hard link (or, where links are
    // refused, a copy) made under NAME.bak.tmp and renamed over NAME.bak before the new file is
    // renamed into place. A crash at any instant leaves NAME old or new and NAME.bak old or the one
    // before. A backup that cannot be made is a warning; the save goes on.
    static bool WriteKeepingBackup(const BackedUpPaths& paths, std::string_view text, std::string& error);

    // Removes a temporary left by a save that was cut short, with one warning. True if one was there.
    static bool RemoveLeftover(const std::filesystem::path& temp);

    // Adds text at the end of path, creating it when missing: for logs that only grow (analytics).
    // Not atomic: a crash can cut the last line short. False, with error filled, on failure.
    static bool Append(const std::filesystem::path& path, std::string_view text, std::string& error);

    // A file that could not be read or holds what the game never writes is renamed to
    // NAME.corrupt-<UTC time> and one error line says so. Returns false (also logged) when it could
    // not be moved: the caller must then never write over it. then says what the game does instead.
    static bool SetAside(const std::filesystem::path& path, std::string_view reason,
                         std::string_view then = "starting from defaults");

    // Renames path to CorruptName(path) without a word, for a caller that says so in its own line.
    // The new path, or empty (errno set) when it could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    // NAME.corrupt-YYYYMMDDTHHMMSSZ for the current UTC time, with -2, -3... when taken.
    static std::filesystem::path CorruptName(const std::filesystem::path& path);

    // Called after every write, append or move aside that succeeded, once the file is in place:
    // the browser copies its files to lasting storage there. nullptr for none (the desktop).
    static void SetWrittenHook(void (*hook)()) { written_ = hook; }

private:
    static bool WriteAndRename(const std::filesystem::path& path, const std::filesystem::path& temp,
                               std::string_view text, std::string& error, const BackedUpPaths* backup);
    // Links (or copies) paths.file as paths.backup; false, with a warning, when it could not.
    static bool KeepBackup(const BackedUpPaths& paths);
    static void Written() {
        if (written_) written_();
    }
    static inline void (*written_)() = nullptr;
};

}
