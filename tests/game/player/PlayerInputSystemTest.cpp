/*
 * Checks how the stick, the input axes and marker components become the player's input component.
 * A test sets these sources, then calls Run, which makes one pass of the system and hands back the
 * player's result. The world belongs to the fixture, but the axes are static state shared between
 * tests, so the destructor resets them.
 */
#include "game/player/PlayerInputSystem.h"

#include "engine/ecs/Systems.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "game/frame/Components.h"

#include <gtest/gtest.h>

namespace Korvan::GameScene::Systems {
namespace {

class PlayerInput : public ::testing::Test {
protected:
    PlayerInput() {
        systems.Add<PlayerInputSystem>();
        systems.Init();
        // Created after Init, so the system has to pick up entities that appear later.
        player = world.NewEntity();
        world.GetPool<PlayerInputComponent>().Add(player);
        world.GetPool<JoystickComponent>().Add(player);
    }
    ~PlayerInput() override { Engine::Input::Reset(); }

    // Gives a reference into the pool, so a result kept from one call shows the values of the
    // next.
    const PlayerInputComponent& Run() {
        systems.Run();
        return world.GetPool<PlayerInputComponent>().Get(player);
    }
    void Stick(glm::vec2 input) { world.GetPool<JoystickComponent>().Get(player).input = input; }
    // Puts the marker on an entity of its own, not on the player; the id lets a test delete that
    // one marker.
    int Marker(auto& pool) {
        const int entity = world.NewEntity();
        pool.Add(entity);
        return entity;
    }

    World world;
    Engine::Systems systems{world};
    int player = -1;
};

TEST_F(PlayerInput, TheJoystickDecidesUnlessAtRestThenTheAxes) {
    struct Case {
        glm::vec2 stick, axes, want;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},         // nothing held
        {{0.5f, -1.0f}, {0.0f, 0.0f}, {0.5f, -1.0f}},
        {{0.5f, 0.0f}, {-1.0f, 1.0f}, {0.5f, 0.0f}},        // a moved stick wins over the keys
        {{0.0f, 0.0f}, {-1.0f, 1.0f}, {-1.0f, 1.0f}},       // at rest: the keys
        {{5e-6f, 5e-6f}, {1.0f, 0.0f}, {1.0f, 0.0f}},       // squared length 5e-11: still at rest
        {{2e-5f, 0.0f}, {1.0f, 1.0f}, {2e-5f, 0.0f}},       // 4e-10: a real, if tiny, push
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        Stick(c.stick);
        // Both axes are written for each row, zeros included, because the previous row's values
        // would otherwise remain.
        Engine::Input::SetAxis(Engine::Input::kHorizontal, c.axes.x);
        Engine::Input::SetAxis(Engine::Input::kVertical, c.axes.y);
        EXPECT_EQ(Run().move, c.want);
    }
}

TEST_F(PlayerInput, HornAndNitroFollowTheirMarkers) {
    auto& horns = world.GetPool<HornComponent>();
    auto& nitros = world.GetPool<NitroComponent>();
    EXPECT_FALSE(Run().horn);
    EXPECT_FALSE(Run().nitro);

    const int horn = Marker(horns);
    const int nitro = Marker(nitros);
    EXPECT_TRUE(Run().horn);
    EXPECT_TRUE(Run().nitro) << "both held together";

    const int secondHorn = Marker(horns);
    EXPECT_TRUE(Run().horn) << "two markers are still one horn";
    horns.Del(horn);
    EXPECT_TRUE(Run().horn);
    horns.Del(secondHorn);
    nitros.Del(nitro);
    const auto& input = Run();
    EXPECT_FALSE(input.horn);
    EXPECT_FALSE(input.nitro);
}

TEST_F(PlayerInput, GameOverSilencesEverythingUntilTheMarkerGoes) {
    Stick({1.0f, 1.0f});
    Engine::Input::SetAxis(Engine::Input::kVertical, 1.0f);
    Marker(world.GetPool<HornComponent>());
    Marker(world.GetPool<NitroComponent>());
    world.GetPool<GameOverComponent>().Add(player).time = 0.5f;
    // Three passes, since clearing the input only once would let the held stick and markers back
    // in on the second.
    for (int frame = 0; frame < 3; ++frame) {
        const auto& input = Run();
        EXPECT_EQ(input.move, glm::vec2(0.0f));
        EXPECT_FALSE(input.horn);
        EXPECT_FALSE(input.nitro);
    }
    // Nothing is set again: stick, axis and markers were left in place, and the next pass reads
    // the input back from them.
    world.GetPool<GameOverComponent>().Del(player);  // a continue
    const auto& input = Run();
    EXPECT_EQ(input.move, glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(input.horn);
    EXPECT_TRUE(input.nitro);
}

TEST_F(PlayerInput, OnlyEntitiesWithBothInputAndJoystickAreFed) {
    const int rival = world.NewEntity();
    world.GetPool<PlayerInputComponent>().Add(rival);  // no joystick
    // With a horn held, the rival's false horn below shows that it was skipped, not that nothing
    // was sounding.
    Marker(world.GetPool<HornComponent>());
    Stick({0.5f, 0.5f});
    Run();
    const auto& untouched = world.GetPool<PlayerInputComponent>().Get(rival);
    EXPECT_EQ(untouched.move, glm::vec2(0.0f));
    EXPECT_FALSE(untouched.horn);
}

}
}
