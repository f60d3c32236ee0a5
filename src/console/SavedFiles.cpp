/*
 * Carries the game's saved files between a folder and memory as pairs of name and contents.
 * Reading and writing go by the same list of names, so what Read returns is accepted by Write.
 */
#include "console/SavedFiles.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Prefs.h"

#include <fmt/format.h>

#include <algorithm>

namespace Korvan::Console {

namespace {

// Each file is followed by its backup, the same name with .bak added.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const char* name : {Common::Stores::Impls::GameSettings::kFileName, Common::Stores::Impls::CarSettings::kFileName,
                             Common::Stores::Impls::GameData::kFileName, Engine::Prefs::kFileName}) {
        names.emplace_back(name);
        names.push_back(std::string(name) + ".bak");
    }
    return names;
}

}

SavedFiles::Files SavedFiles::Read(const std::filesystem::path& dir) {
    Files files;
    for (const std::string& name : Names()) {
        std::string contents, error;
        // A file that cannot be read is left out and its error dropped, so the result may be
        // shorter than the list.
        if (Engine::Files::ReadAll(dir / name, contents, error) == Engine::Files::ReadStatus::Ok) {
            files.emplace_back(name, std::move(contents));
        }
    }
    return files;
}

// Stops at the first failure; files handled before it have already been written.
bool SavedFiles::Write(const std::filesystem::path& dir, const Files& files, std::string& error) {
    const std::vector<std::string> names = Names();
    for (const auto& [name, contents] : files) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            error = fmt::format("it carries a file the game does not save ('{}')", name);
            return false;
        }
        if (!Engine::Files::WriteAtomically(dir / name, contents, error)) return false;
    }
    return true;
}

}
