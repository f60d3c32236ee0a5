/*
 * Records each link before deciding whether to open it, so the list also keeps links that SDL
 * failed to open.
 */
#include "engine/services/Links.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Korvan::Engine {

void Links::Open(std::string_view url) {
    opened_.emplace_back(url);
    if (!opens_) {
        Log::Info("link recorded, not opened: {}", url);
        return;
    }
    // SDL needs a null-terminated string, which a string_view does not promise, so it gets the
    // stored copy.
    if (SDL_OpenURL(opened_.back().c_str()) != 0) Log::Error("cannot open the link {}: {}", url, SDL_GetError());
}

void Links::Reset() {
    opened_.clear();
    opens_ = false;
}

}
