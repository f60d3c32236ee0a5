#pragma once
#include "engine/render/Camera.h"

#include <glm/vec3.hpp>

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Content {

// A car shown on a panel: a copy of a car template standing still on a small stage far from the
// road, seen only by a camera of its own that draws it into a rectangle of the screen. The copy
// keeps its renderers and nothing else working: no engine, no controller, no body or colliders,
// no sound, no sensors. Everything on the stage is on GameLayers::Display, which the cameras
// already enabled stop drawing, so the game's own view never shows the stage.
class DisplayCopy final {
public:
    static constexpr glm::vec3 kStage{-2000.0f, 0.0f, 0.0f};  // beside the road, beyond any draw distance

    struct Parts {
        Engine::SceneObject* stage = nullptr;  // the root: destroy it to take the copy away
        Engine::SceneObject* car = nullptr;
        Engine::Camera* camera = nullptr;      // drawn over the game's view, clearing depth only
    };

    // The copy of carTemplate on a stage at `at`, framed into viewport (fractions of the window, y
    // from the bottom) from ahead and to the right, slightly above.
    static Parts Build(const Engine::SceneObject& carTemplate, const Engine::ViewportRect& viewport, glm::vec3 at = kStage);
};

}
