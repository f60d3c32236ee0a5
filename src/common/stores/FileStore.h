#pragma once
#include "common/stores/Store.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace Korvan::Common::Stores::Abstractions {

// A record kept in one file named after the record (T::kFileName, no extension) in a directory.
// T provides FromText (a new T from the file's text, or null and a reason) and ToText.
// Beyond a plain store: writes are atomic, a file that cannot be read is moved aside and the record
// starts from its defaults, and a failed write keeps the old file and the state in memory.
template <class T>
class FileStore : public Store<T> {
public:
    explicit FileStore(std::filesystem::path path)
        : _savePath(std::move(path)), _filePath(_savePath / T::kFileName), _tempPath(Engine::Files::TempPath(_filePath)) {}

    std::unique_ptr<T> ReadFromStore() override {
        const std::filesystem::path& file = GetFilePath();
        if (!Engine::Files::Exists(file)) return nullptr;
        std::string text;
        std::string error;
        Engine::Files::ReadStatus status;
        {
            std::lock_guard lock(lockObject);
            status = Engine::Files::ReadAll(file, text, error);
        }
        if (status == Engine::Files::ReadStatus::Missing) return nullptr;
        if (status == Engine::Files::ReadStatus::Ok) {
            if (auto record = T::FromText(text, error)) return record;
        }
        _writeBlocked = !Engine::Files::SetAside(file, error);
        return nullptr;
    }

    void SaveToStore(const T& data) override {
        std::lock_guard lock(lockObject);
        if (_writeBlocked) {
            Engine::Log::Error("not saving {}: the unreadable file there could not be moved aside",
                               _filePath.string());
            return;
        }
        T::ToText(data, _text);
        std::string error;
        if (!Engine::Files::WriteAtomically(_filePath, _tempPath, _text, error)) {
            Engine::Log::Error("cannot save {} ({}); keeping the old file and the game's state, the next "
                               "change tries again",
                               T::kFileName, error);
        }
    }

    void Save() override { SaveToStore(static_cast<const T&>(*this)); }

protected:
    // The bare record that FromText fills: no file behind it.
    FileStore() = default;

private:
    const std::filesystem::path& GetFilePath() const { return _filePath; }

    mutable std::mutex lockObject;
    const std::filesystem::path _savePath;
    const std::filesystem::path _filePath;  // _savePath / T::kFileName, made once
    const std::filesystem::path _tempPath;
    std::string _text;           // the last save's JSON; reused so that saving does not allocate
    bool _writeBlocked = false;  // the file could not be read nor moved aside: never write over it
};

}
