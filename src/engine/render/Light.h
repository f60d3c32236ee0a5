#pragma once
#include "engine/scene/BehaviourOf.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Korvan::Engine {

// The sun: light from far away along its object's forward (+z). The renderer lights the scene
// with the first one enabled; without any it uses RenderSettings' default sun.
class Light final : public BehaviourOf<Light> {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};  // linear RGB
    float intensity = 1.0f;
    bool shadows = true;                  // casts shadows where the quality level has them

    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(auto& field) {
        field(&Self::intensity, "intensity");
        field(&Self::shadows, "shadows");
        field(&Self::color);
    }

private:
    static inline std::vector<Light*> enabled_;
};

}
