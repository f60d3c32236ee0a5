/*
 * Keeps pictures by name, where adding a name again replaces its picture; revision_ rises with
 * each stored picture and each Clear, so comparing it with an earlier value reveals a change.
 */
#include "engine/render/Sprites.h"

#include "engine/core/Log.h"

namespace Korvan::Engine {

void Sprites::Add(std::string name, PixelImage picture) {
    if (picture.Empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        Log::Error("sprite '{}' has no pixels and is not added", name);
        return;
    }
    pictures_[std::move(name)] = std::move(picture);
    ++revision_;
}

const PixelImage* Sprites::Find(std::string_view name) {
    const auto it = pictures_.find(name);
    return it != pictures_.end() ? &it->second : nullptr;
}

void Sprites::Clear() {
    pictures_.clear();
    ++revision_;
}

}
