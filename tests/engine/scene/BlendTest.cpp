#include "engine/scene/Blend.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace Korvan::Engine {

namespace {
void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}
}

TEST(Blend, SphericalTurnsTheDirectionAndBlendsTheLength) {
    const float s = std::sqrt(0.5f);
    struct Case { glm::vec3 a, b; float t; glm::vec3 want; };
    const Case cases[] = {
        {{0, 0, 10}, {10, 0, 0}, 0.5f, {10 * s, 0, 10 * s}},  // half the angle, not half the chord
        {{0, 0, 10}, {20, 0, 0}, 0.5f, {15 * s, 0, 15 * s}},
        {{0, 0, 10}, {10, 0, 0}, 0.0f, {0, 0, 10}},
        {{0, 0, 10}, {10, 0, 0}, 1.0f, {10, 0, 0}},
        {{0, 0, 10}, {10, 0, 0}, 7.0f, {10, 0, 0}},    // factor clamped
        {{0, 0, 10}, {10, 0, 0}, -1.0f, {0, 0, 10}},
        {{0, 0, 10}, {0, 0, 30}, 0.25f, {0, 0, 15}},   // same direction: length only
        {{4, 0, 0}, {0, 0, 0}, 0.25f, {3, 0, 0}},      // toward zero: the spin just slows
        {{0, 0, 0}, {0, 8, 0}, 0.5f, {0, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        ExpectNear(Blend::Spherical(c.a, c.b, c.t), c.want);
    }
    // Opposite directions still turn by the fraction of the angle, in some plane.
    const glm::vec3 half = Blend::Spherical({0, 0, 5}, {0, 0, -5}, 0.5f);
    EXPECT_NEAR(glm::length(half), 5.0f, 1e-4f);
    EXPECT_NEAR(half.z, 0.0f, 1e-4f);
}

TEST(Blend, RotationBlendsTheNearWayAndStaysUnit) {
    const glm::quat a = Transform::FromEuler({0, 10, 0});
    const glm::quat b = Transform::FromEuler({0, 30, 0});
    struct Case { glm::quat b; float t; float wantYaw; };
    const Case cases[] = {
        {b, 0.5f, 20.0f},
        {-b, 0.5f, 20.0f},  // the same rotation written with the other sign
        {b, 0.0f, 10.0f},
        {b, 2.0f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        const glm::quat q = Blend::Rotation(a, c.b, c.t);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_NEAR(Transform::ToEuler(q).y, c.wantYaw, 1e-3f);
    }
    // Blending a rotation with itself changes nothing.
    const glm::quat same = Blend::Rotation(a, a, 0.3f);
    EXPECT_NEAR(std::abs(glm::dot(same, a)), 1.0f, 1e-6f);
}

}
