#pragma once
#include "common/stores/Store.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace Korvan::Common::Stores::Abstractions {

// A record kept in one file named after the record (T::kFileName, no extension) in a directory.
// T provides FromText (a new T from the file's text, or null and a reason) and ToText.
// Beyond a plain store: writes are atomic and keep the file they replace as NAME.bak; a file the game
// cannot have written (unparseable, not a regular file, too large) is moved aside and the record
// comes from NAME.bak when that parses, else from its defaults; a missing file with a good NAME.bak
// comes from it too; leftover temporaries are removed at load; a file that
// cannot be opened or read is left alone and never saved over; a failed write keeps the old file and
// the state in memory.
template <class T>
class FileStore : public Store<T> {
public:
    explicit FileStore(std::filesystem::path path) : _savePath(std::move(path)), _paths(_savePath / T::kFileName) {}

    std::unique_ptr<T> ReadFromStore() override {
        const std::filesystem::path& file = GetFilePath();
        // A save cut short by a crash left its temporary; the file it was to replace is intact.
        Engine::Files::RemoveLeftover(_paths.temp);
        Engine::Files::RemoveLeftover(_paths.backupTemp);
        std::string error;
        try {
            std::string text;
            Engine::Files::ReadStatus status;
            {
                std::lock_guard lock(lockObject);
                status = Engine::Files::ReadAll(file, text, error);
            }
            switch (status) {
                case Engine::Files::ReadStatus::Missing: return FromBackupOfMissing();
                case Engine::Files::ReadStatus::Ok:
                    if (auto record = T::FromText(text, error)) return record;
                    break;
                case Engine::Files::ReadStatus::Refused: break;
                case Engine::Files::ReadStatus::Failed: return LeaveInPlace(error);
            }
        } catch (const std::exception& e) {
            // Out of memory, most likely: nothing says the file is at fault.
            return LeaveInPlace(fmt::format("cannot read {}: {}", file.string(), e.what()));
        }
        // What stands there is no record the game wrote: keep it aside and go back to the backup,
        // or start again.
        std::string backupError;
        auto record = ReadBackup(backupError);
        const std::string then =
            record ? fmt::format("restoring {}", _paths.backup.filename().string())
                   : fmt::format("starting from defaults ({})",
                                 backupError.empty() ? "no " + _paths.backup.filename().string() : backupError);
        _writeBlocked = !Engine::Files::SetAside(file, error, then);
        return Restored(std::move(record));
    }

    void SaveToStore(const T& data) override {
        std::lock_guard lock(lockObject);
        // The file there holds what the player may still want back; the load said so once.
        if (_writeBlocked) return;
        std::string error;
        try {
            T::ToText(data, _text);
            if (Engine::Files::WriteKeepingBackup(_paths, _text, error)) return;
        } catch (const std::exception& e) {
            error = e.what();
        }
        Engine::Log::Error("cannot save {} ({}); keeping the old file and the game's state, the next change tries again",
                           T::kFileName, error);
    }

    void Save() override { SaveToStore(static_cast<const T&>(*this)); }

protected:
    // The bare record that FromText fills: no file behind it.
    FileStore() = default;

private:
    const std::filesystem::path& GetFilePath() const { return _paths.file; }

    // The record in NAME.bak, or null with why (which names the file) when it holds none; why stays
    // empty when there is no NAME.bak.
    std::unique_ptr<T> ReadBackup(std::string& why) {
        std::string text;
        switch (Engine::Files::ReadAll(_paths.backup, text, why)) {
            case Engine::Files::ReadStatus::Missing: return nullptr;
            case Engine::Files::ReadStatus::Ok: break;
            case Engine::Files::ReadStatus::Refused: SetBackupAside(why); return nullptr;
            case Engine::Files::ReadStatus::Failed: return nullptr;
        }
        auto record = T::FromText(text, why);
        if (!record) {
            why = fmt::format("{} is unreadable too: {}", _paths.backup.filename().string(), why);
            SetBackupAside(why);
        }
        return record;
    }

    // A backup that holds no record is kept aside like a main file, so that it is named once.
    void SetBackupAside(std::string& why) {
        const auto aside = Engine::Files::MoveAside(_paths.backup);
        if (!aside.empty()) why += fmt::format("; moved it to {}", aside.filename().string());
    }

    // No main file but a backup: the main file was set aside or lost since the backup was made.
    // A first launch has neither and says nothing.
    std::unique_ptr<T> FromBackupOfMissing() {
        std::string why;
        auto record = ReadBackup(why);
        if (record) {
            Engine::Log::Warn("{} is missing; restoring {}", _paths.file.string(), _paths.backup.filename().string());
        } else if (!why.empty()) {
            Engine::Log::Warn("{} is missing and {}; starting from defaults", _paths.file.string(), why);
        }
        return Restored(std::move(record));
    }

    // A record taken from the backup is written back under the main name at once, so the next
    // launch finds it there and the next save keeps it as the backup.
    std::unique_ptr<T> Restored(std::unique_ptr<T> record) {
        if (record) SaveToStore(*record);
        return record;
    }

    // A file that cannot be read through no fault of its own (permission, I/O error) may hold the
    // player's progress: it stays where it is, the game runs on defaults and never saves over it.
    // why names the file.
    std::unique_ptr<T> LeaveInPlace(std::string_view why) {
        _writeBlocked = true;
        Engine::Log::Error("{}; {} runs on its defaults and leaves the file as it is, never saving over it", why,
                           T::kFileName);
        return nullptr;
    }

    mutable std::mutex lockObject;
    const std::filesystem::path _savePath;
    const Engine::Files::BackedUpPaths _paths{};  // _savePath / T::kFileName and its .tmp, .bak, .bak.tmp, made once
    std::string _text;           // the last save's JSON; reused so that saving does not allocate
    bool _writeBlocked = false;  // the file there could not be read, or not moved aside: never write over it
};

}
