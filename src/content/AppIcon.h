#pragma once
#include "engine/render/PixelImage.h"

namespace Korvan::Content {

// The game's own icon for the desktop: a car on the open road, in the game's orange. Drawn in code
// at any size, so the installed icons and the packaged ones come from one drawing.
class AppIcon final {
public:
    static Engine::PixelImage Draw(int size);
};

}
