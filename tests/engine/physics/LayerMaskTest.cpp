/*
 * Checks layer masks, the layer name table and the collision matrix by direct calls, without a
 * physics world. The name table and the log listener are shared by the whole process, so the test
 * that uses them resets both before it ends.
 */
#include "engine/core/Log.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Korvan::Engine;

TEST(LayerMask, ContainsTestsBitLayerMod32) {
    struct Case { std::uint32_t mask; int layer; bool want; };
    const Case cases[] = {
        {0b1000, 3, true},  {0b1000, 2, false},       {0u, 0, false},
        {0x80000000u, 31, true},  {0x80000000u, 63, true},   // 63 mod 32 is 31
        {1u, 32, true},     {0xFFFFFFFFu, 17, true},  {~(1u << 2), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " layer " << c.layer);
        EXPECT_EQ(Contains(LayerMask{c.mask}, c.layer), c.want);
    }
    EXPECT_FALSE(Contains(LayerMask::DefaultRaycastLayers(), Layers::kIgnoreRaycast));
    EXPECT_TRUE(Contains(LayerMask::DefaultRaycastLayers(), Layers::kDefault));
}

TEST(LayerMask, MasksByNameSkipUnknownNamesWithALogLine) {
    Layers::Reset();
    Layers::SetName(8, "Road");
    Layers::SetName(9, "Traffic");
    std::string logged;
    // The listener holds a reference to the local string, so it must be removed before the test
    // returns.
    Log::SetListener([&](Log::Level, std::string_view line) { logged += line; });
    const LayerMask mask = LayerMask::GetMask({"Road", "Nope", "Traffic"});
    // Layer 40 lies outside 0 to 31, so the call is refused with a log line that holds the number.
    Layers::SetName(40, "TooFar");
    Log::SetListener(nullptr);
    EXPECT_EQ(mask.value, (1u << 8) | (1u << 9));
    EXPECT_NE(logged.find("Nope"), std::string::npos);
    EXPECT_NE(logged.find("40"), std::string::npos);
    EXPECT_EQ(Layers::NameToLayer("Traffic"), 9);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::Name(2), "Ignore Raycast");
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Road"), -1);
}

TEST(CollisionMatrix, IsSymmetricAndRefusesBadLayers) {
    CollisionMatrix matrix;
    EXPECT_TRUE(matrix.Collides(3, 5));
    matrix.SetCollides(3, 5, false);
    // Cleared as (3, 5) and read as (5, 3): one call must change both directions.
    EXPECT_FALSE(matrix.Collides(5, 3));
    EXPECT_FALSE(Contains(matrix.MaskOf(3), 5));
    EXPECT_TRUE(Contains(matrix.MaskOf(3), 4));
    matrix.SetCollides(7, 7, false);
    EXPECT_FALSE(matrix.Collides(7, 7));
    // Copied after the valid changes, so equality shows that the refused calls left them alone.
    const CollisionMatrix before = matrix;
    matrix.SetCollides(-1, 3, false);
    matrix.SetCollides(3, 32, false);
    EXPECT_EQ(matrix, before);
    // A bad layer gives an empty mask here; it does not wrap to 8 as in Contains.
    EXPECT_EQ(matrix.MaskOf(40).value, 0u);
}
