// The camera's shake: it moves the camera while it lasts and leaves it exactly where its owner
// put it, whether the owner moves it every frame or has let it be.
#include "engine/render/CameraShake.h"

#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace Korvan::Engine {
namespace {

TEST(CameraShake, EndsExactlyOnTheOwnersPlacementMovingOrStill) {
    Application app;
    for (bool following : {true, false}) {
        SCOPED_TRACE(following ? "the owner moves it each frame" : "the owner let it be");
        SceneObject& camera = CreateObject("Camera");
        CameraShake& shake = camera.AddComponent<CameraShake>();
        const glm::vec3 start{1.1f, 3.1f, 40.0f};
        camera.GetTransform().SetPosition(start);
        // Half a second is 30 of the 40 frames below, so the last frames run after the shake has
        // ended.
        shake.Kick(0.4f, 0.5f);
        float largest = 0.0f;
        glm::vec3 owner = start;
        for (int frame = 0; frame < 40; ++frame) {
            if (following) {
                owner += glm::vec3(0.0f, 0.0f, 0.7f);
                camera.GetTransform().SetPosition(owner);
            }
            // Apply runs after the owner's move. When the owner is still, the transform holds the
            // last shaken position, which must not be taken for the owner's placement or the
            // offsets would pile up.
            shake.Apply(1.0f / 60.0f);
            const glm::vec3 off = camera.GetTransform().Position() - owner;
            largest = std::max(largest, glm::length(off));
            EXPECT_LE(glm::length(off), 0.4f * 1.3f);
            EXPECT_EQ(off.z, 0.0f) << "never along the road";
        }
        // Without this lower limit, a shake that never moved the camera would pass the checks in
        // the loop.
        EXPECT_GT(largest, 0.1f) << "it shook";
        EXPECT_FALSE(shake.Shaking());
        EXPECT_EQ(camera.GetTransform().Position(), owner) << "bit for bit where the owner put it";
        shake.Apply(1.0f / 60.0f);
        EXPECT_EQ(camera.GetTransform().Position(), owner) << "and left alone once over";
        Destroy(camera);
    }
}

TEST(CameraShake, AWeakerKickDoesNotCutAStrongShakeShort) {
    Application app;
    SceneObject& camera = CreateObject("Camera");
    CameraShake& shake = camera.AddComponent<CameraShake>();
    shake.Kick(0.5f, 1.0f);
    shake.Apply(0.1f);
    shake.Kick(0.05f, 0.1f);
    // These steps add 0.25 s, longer than the weak kick's 0.1 s but well within the 0.9 s left of
    // the strong one.
    for (int i = 0; i < 5; ++i) shake.Apply(0.05f);
    EXPECT_TRUE(shake.Shaking()) << "the small kick replaced the big one";
    shake.Kick(0.0f, 1.0f);
    shake.Kick(1.0f, -1.0f);
    // Twenty steps add a full second, bringing the total to 1.35 s, past the strong kick's end at
    // 1 s. The camera was never placed, so it must come to rest at the origin.
    for (int i = 0; i < 20; ++i) shake.Apply(0.05f);
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(0.0f));
}

}
}
