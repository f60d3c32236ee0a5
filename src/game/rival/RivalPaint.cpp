/*
 * Reads, picks and sets car body colours. Of and Apply both go through ForEachShell, so they agree
 * on which renderers count as body paint; Choose works on colours alone and touches no car.
 */
#include "game/rival/RivalPaint.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/CarView.h"

#include <glm/geometric.hpp>

#include <array>
#include <string_view>

namespace Korvan::GameScene {

namespace {

// Linear RGBA; none is a catalogue car's colour.
constexpr std::array<glm::vec4, 4> kRivalPaints{{
    {0.42f, 0.05f, 0.62f, 1.0f},  // violet
    {0.00f, 0.55f, 0.55f, 1.0f},  // teal
    {0.85f, 0.08f, 0.45f, 1.0f},  // magenta
    {0.40f, 0.80f, 0.02f, 1.0f},  // lime
}};

bool IsShell(const Engine::SceneObject& object) { return std::string_view(object.Name()).starts_with("Shell"); }

// Looks only at direct children of the body object. A car without a CarView or a body visits
// nothing, which makes Of return an empty optional and Apply do nothing.
template <class Visit>
void ForEachShell(const Engine::SceneObject& car, Visit&& visit) {
    const CarView* view = car.GetComponent<CarView>();
    if (!view || !view->car) return;
    for (Engine::Transform* child : view->car->GetTransform().Children()) {
        Engine::SceneObject& part = child->GetSceneObject();
        if (!IsShell(part)) continue;
        if (auto* renderer = part.GetComponent<Engine::MeshRenderer>()) visit(*renderer);
    }
}

}

std::optional<glm::vec4> RivalPaint::Of(const Engine::SceneObject& car) {
    std::optional<glm::vec4> paint;
    ForEachShell(car, [&](const Engine::MeshRenderer& renderer) {
        if (!paint) paint = renderer.GetMaterial().color;
    });
    return paint;
}

glm::vec4 RivalPaint::Choose(glm::vec4 playerPaint) {
    const glm::vec3 player(playerPaint);
    glm::vec4 best = kRivalPaints.front();
    float bestDistance = -1.0f;
    for (const glm::vec4& paint : kRivalPaints) {
        const float distance = glm::distance(glm::vec3(paint), player);
        if (distance > bestDistance) {
            bestDistance = distance;
            best = paint;
        }
    }
    return best;
}

void RivalPaint::Apply(Engine::SceneObject& car, glm::vec4 paint) {
    ForEachShell(car, [&](Engine::MeshRenderer& renderer) {
        Engine::Material material = renderer.GetMaterial();
        material.color = paint;
        renderer.SetMaterial(material);
    });
}

}
