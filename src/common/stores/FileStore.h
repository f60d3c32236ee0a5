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
// Beyond a plain store: writes are atomic; a file the game cannot have written (unparseable, not a
// regular file, too large) is moved aside and the record starts from its defaults; a file that
// cannot be opened or read is left alone and never saved over; a failed write keeps the old file and
// the state in memory.
template <class T>
class FileStore : public Store<T> {
public:
    explicit FileStore(std::filesystem::path path)
        : _savePath(std::move(path)), _filePath(_savePath / T::kFileName), _tempPath(Engine::Files::TempPath(_filePath)) {}

    std::unique_ptr<T> ReadFromStore() override {
        const std::filesystem::path& file = GetFilePath();
        if (!Engine::Files::Exists(file)) return nullptr;
        std::string error;
        try {
            std::string text;
            Engine::Files::ReadStatus status;
            {
                std::lock_guard lock(lockObject);
                status = Engine::Files::ReadAll(file, text, error);
            }
            switch (status) {
                case Engine::Files::ReadStatus::Missing: return nullptr;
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
        // What stands there is no record the game wrote: keep it aside and start again.
        _writeBlocked = !Engine::Files::SetAside(file, error);
        return nullptr;
    }

    void SaveToStore(const T& data) override {
        std::lock_guard lock(lockObject);
        // The file there holds what the player may still want back; the load said so once.
        if (_writeBlocked) return;
        std::string error;
        try {
            T::ToText(data, _text);
            if (Engine::Files::WriteAtomically(_filePath, _tempPath, _text, error)) return;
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
    const std::filesystem::path& GetFilePath() const { return _filePath; }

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
    const std::filesystem::path _filePath;  // _savePath / T::kFileName, made once
    const std::filesystem::path _tempPath;
    std::string _text;           // the last save's JSON; reused so that saving does not allocate
    bool _writeBlocked = false;  // the file there could not be read, or not moved aside: never write over it
};

}
