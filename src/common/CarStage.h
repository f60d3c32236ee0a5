#pragma once

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Common {

// Where a panel puts a car on show and how it is framed: the scene's content knows (a stage of its
// own, a camera that draws it into the panel); the panel only asks.
class CarStage {
public:
    virtual ~CarStage() = default;
    // A still copy of carTemplate turned toward the viewer, in place of the one shown before; the
    // copy itself (its upgrade configuration stays readable).
    virtual Engine::SceneObject* Present(const Engine::SceneObject& carTemplate) = 0;
    // Shows or hides what was presented, without replacing it.
    virtual void SetVisible(bool visible) = 0;
};

}
