// The car sounds of a real duel: held nitro reaches the player's car as its rush, and the rival
// beside the player is heard from its side while the player's own car stays centred.
#include "content/GameSceneFixture.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/EngineSound.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/NitroComponent.h"

#include <utility>
#include <vector>

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;

class CarSoundSceneTest : public GameSceneTest {
protected:
    CarSoundSceneTest() { Engine::AudioOutput::Main().SetEnabled(true); }
    ~CarSoundSceneTest() override { Engine::AudioOutput::Main().SetEnabled(false); }

    Engine::EngineSound& Sound(int entity) {
        return *world->GetPool<CarComponent>().Get(entity).carController->GetSceneObject().GetComponent<Engine::EngineSound>();
    }
    // The energy of each channel over a tenth of a second, once the ramps have settled.
    std::pair<double, double> Channels() {
        app.RunFrame();
        std::vector<float> stereo(2 * 4800);
        Engine::AudioOutput::Main().Mix(stereo.data(), 2000);
        Engine::AudioOutput::Main().Mix(stereo.data(), 4800);
        double left = 0.0, right = 0.0;
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            left += stereo[i] * stereo[i];
            right += stereo[i + 1] * stereo[i + 1];
        }
        return {left, right};
    }
};

TEST_F(CarSoundSceneTest, HeldNitroRushesAndTheRivalIsHeardFromItsLane) {
    Boot(GameScene::Data::GameType::Multiplayer);
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    const int rival = Console::GameSceneProbe::RivalEntity(*world);
    ASSERT_GE(player, 0);
    ASSERT_GE(rival, 0);
    for (int frame = 0; frame < 300 && !world->Filter<CountDownComponent>().IsEmpty(); ++frame) app.RunFrame();
    app.RunFrames(2);
    EXPECT_FALSE(Sound(player).NitroSounding());

    const int held = world->NewEntity();  // as the HUD's nitro button does
    world->GetPool<NitroComponent>().Add(held);
    app.RunFrames(3);
    EXPECT_TRUE(Sound(player).NitroSounding());
    world->GetPool<NitroComponent>().Del(held);
    for (int frame = 0; frame < 150 && Sound(player).NitroSounding(); ++frame) Channels();
    EXPECT_FALSE(Sound(player).NitroSounding()) << "released: the tail dies away";

    // The rival drives in the lane to the player's right; the camera follows the player.
    Sound(player).SetEnabled(false);
    const auto [rivalLeft, rivalRight] = Channels();
    EXPECT_GT(rivalRight, 1.2 * rivalLeft);
    Sound(player).SetEnabled(true);
    Sound(rival).SetEnabled(false);
    const auto [ownLeft, ownRight] = Channels();
    EXPECT_GT(ownLeft, 0.0);
    EXPECT_DOUBLE_EQ(ownLeft, ownRight);
}

}
}
