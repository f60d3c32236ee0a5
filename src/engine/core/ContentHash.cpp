/*
 * Collects the relative paths of the regular files under the directory, then feeds one StateHash
 * with their count and, for each, its path, whether it could be read, and its bytes.
 */
#include "engine/core/ContentHash.h"

#include "engine/core/Files.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvan::Engine {

std::uint64_t ContentHash::Of(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        // The generic form uses forward slashes, so the separator is the same on each platform.
        if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(dir).generic_string());
    }
    // Directory iteration has no promised order; unsorted names could change the digest of
    // identical folders.
    std::sort(names.begin(), names.end());
    StateHash hash;
    hash.Add(static_cast<std::uint64_t>(names.size()));
    std::string bytes, error;
    for (const std::string& name : names) {
        hash.Add(name);
        // A file that cannot be read counts as such, not as empty.
        const bool read = Files::ReadAll(dir / name, bytes, error) == Files::ReadStatus::Ok;
        hash.Add(read);
        if (read) hash.Add(bytes);
    }
    return hash.Value();
}

}
