#pragma once
#include "common/CarStage.h"
#include "engine/render/Camera.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class RectTransform;
}

namespace Korvan::Content {

// A panel's car stage made of a display copy: the car stands far from the road and a camera of
// its own draws it into the screen rectangle of the panel's frame widget.
class DisplayCopyStage final : public Engine::BehaviourOf<DisplayCopyStage>, public Common::CarStage {
public:
    Engine::RectTransform* frame = nullptr;

    // A copy frames the same widget but shows nothing yet.
    static void Fields(auto& field) { field(&Self::frame); }

    Engine::SceneObject* Present(const Engine::SceneObject& carTemplate) override;
    void SetVisible(bool visible) override;

    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    Engine::SceneObject* _stage = nullptr;
    Engine::SceneObject* _car = nullptr;
    const Engine::SceneObject* _template = nullptr;
    Engine::ViewportRect _viewport;
};

}
