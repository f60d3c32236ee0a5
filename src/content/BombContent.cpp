/*
 * Fits each of the player's car templates with a bomb, its lamp and an explosion marker, then ties
 * the three together in a CarBombView on the template's root. Positions come from the car's
 * tuning, so the props follow the size of each body. The templates must be registered before
 * AddBombs runs, because a car whose template is not found is passed over.
 */
#include "content/BombContent.h"

#include "common/stores/CarTunings.h"
#include "common/stores/PlayerCars.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/vehicle/CarTuningTable.h"
#include "game/rules/CarBombView.h"
#include "game/rules/ExplosionView.h"

namespace Korvan::Content {

namespace {

constexpr Engine::Material kCasing{{0.08f, 0.08f, 0.09f, 1.0f}, 0.6f, 0.5f, false};
constexpr Engine::Material kLamp{{1.0f, 0.05f, 0.02f, 1.0f}, 0.0f, 0.9f, true};
// Half extents: the casing measures 0.44 by 0.28 by 0.64 m in full.
constexpr glm::vec3 kCasingHalf{0.22f, 0.14f, 0.32f};  // m
constexpr glm::vec3 kLampHalf{0.05f, 0.04f, 0.05f};    // m

Engine::SceneObject& Part(Engine::SceneObject& parent, const char* name, const Engine::MeshBuilder& shape,
                          const Engine::Material& material) {
    Engine::SceneObject& part = Engine::CreateObject(name, &parent.GetTransform());
    part.AddComponent<Engine::MeshRenderer>(shape.Build(), material);
    return part;
}

}

void BombContent::AddBombs(const Common::Stores::PlayerCars& playerCars) {
    const Engine::CarTuningTable& tunings = Common::Stores::CarTunings::Shared();
    for (const auto& car : playerCars.cars) {
        Engine::SceneObject* root = Engine::Templates::Find(car.carName);
        // The view doubles as the mark of a finished template, so a repeated call or a car listed
        // twice adds no second bomb.
        if (!root || root->GetComponent<GameScene::CarBombView>()) continue;
        const Engine::CarTuning& tuning = tunings.Get(car.carName);
        // On the roof, a little behind the middle, clear of the cabin's top.
        const glm::vec3 roof = tuning.bodyCenter + glm::vec3(0.0f, tuning.bodyHalfExtents.y + kCasingHalf.y, -0.2f);

        Engine::SceneObject& container =
            Part(*root, "BombContainer", Engine::MeshBuilder().AddBox(kCasingHalf, glm::vec3(0.0f)), kCasing);
        // The casing is built round its own origin, so lifting it by its half height rests its
        // underside on top of the body box. With a body half height of 0.5 it sits 0.64 above the
        // body's centre.
        container.GetTransform().SetLocalPosition(roof);
        // The lamp's offset is in its mesh, 0.14 + 0.04 = 0.18 above the casing's centre, so it
        // stands on the casing while its object stays at the container's origin.
        Engine::SceneObject& light = Part(container, "BombLight",
                                          Engine::MeshBuilder().AddBox(kLampHalf, {0.0f, kCasingHalf.y + kLampHalf.y, 0.0f}),
                                          kLamp);
        // Hides the lamp too, as it is a child of the container.
        container.SetActive(false);

        // The fire and smoke are particles of the scene's pools; the object marks where and when.
        Engine::SceneObject& explosion = Engine::CreateObject("BombExplosion", &root->GetTransform());
        // A child of the root and not of the container, so the explosion can show while the bomb
        // is hidden.
        explosion.GetTransform().SetLocalPosition(roof);
        explosion.AddComponent<GameScene::ExplosionView>();
        // Switched off before the audio source is added, so that playOnAwake has no active object
        // to start the clip on during setup.
        explosion.SetActive(false);
        Engine::AudioSource& boom = explosion.AddComponent<Engine::AudioSource>();
        boom.clip = Engine::ClipSynth::kExplosion;
        boom.playOnAwake = true;
        boom.spatial = true;

        auto& view = root->AddComponent<GameScene::CarBombView>();
        view.bombContainer = &container;
        view.bombLight = &light;
        view.bombExplosion = &explosion;
    }
}

}
