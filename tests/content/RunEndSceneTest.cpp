// The end of a bomb run and of a duel in the real game scene: the car that lost stops in view.
#include "content/GameSceneFixture.h"

#include "engine/core/Time.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/components/CarComponent.h"
#include "game/frame/components/CountDownComponent.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/player/JoystickView.h"
#include "game/ui/GameOverMenuView.h"

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using GameScene::Data::GameType;

class RunEndSceneTest : public GameSceneTest {
protected:
    // Returns a reference to the live controller, so speeds read through it later are current
    // ones. The entity must already have a CarComponent with its controller set.
    Engine::CarController& Controller(int entity) { return *world->GetPool<CarComponent>().Get(entity).carController; }
    int Player() { return Console::GameSceneProbe::PlayerEntity(*world); }
    // Past the countdown, then seconds at full stick.
    void DriveOff(float seconds) {
        // Waits at most 300 frames, so a countdown that never ends fails the assertion below
        // instead of hanging the test.
        for (int frame = 0; frame < 300 && !world->Filter<CountDownComponent>().IsEmpty(); ++frame) app.RunFrame();
        ASSERT_TRUE(world->Filter<CountDownComponent>().IsEmpty());
        // Full forward, and nothing here lets go of the stick again, so a car that stops later
        // does so against this input.
        data->joystickView->Joystick()->SetDeflection({0.0f, 1.0f});
        Play(seconds);
    }
    // Runs on past the game-over screen (which stops time) until the car stands, or seconds pass.
    float SecondsToStop(Engine::CarController& controller, float seconds) {
        // Time is counted at 50 frames a second: a car found standing at frame 25 gives 0.5. One
        // that already stands gives 0, and -1 means it never stopped, which is why callers test
        // for at least 0.
        for (int frame = 0; frame < static_cast<int>(seconds * 50.0f); ++frame) {
            if (controller.SpeedKmh() < 0.5f) return static_cast<float>(frame) / 50.0f;
            // Set again before each frame, because the open screen would otherwise hold game time
            // still and the car would never slow.
            Engine::Time::SetTimeScale(1.0f);
            app.RunFrame();
        }
        return -1.0f;
    }
};

TEST_F(RunEndSceneTest, TheExplodedCarLosesItsDriveAndBrakesToAStopWithTheStickStillForward) {
    Boot(GameType::BombAttack);
    DriveOff(6.0f);
    const float before = Controller(Player()).SpeedKmh();
    ASSERT_GT(before, 40.0f);
    ASSERT_LT(before, 100.0f) << "the gauge drains below 100 km/h";
    // Leaves a sliver of the gauge, so the ordinary drain of the next frame empties it and the run
    // ends through the game's own rules. That drain needs a speed below 100, hence the assertion
    // above.
    world->GetPool<GameplayInfoComponent>().Get(Player()).bomb = 1e-4f;
    app.RunFrame();
    ASSERT_TRUE(world->GetPool<GameOverComponent>().Has(Player()));
    // Until the screen opens the car rolls on under game time, slowing.
    for (int frame = 0; frame < 200 && !data->gameOverMenuView->IsShowing(); ++frame) app.RunFrame();
    ASSERT_TRUE(data->gameOverMenuView->IsShowing());
    Engine::CarController& car = Controller(Player());
    EXPECT_FALSE(car.EngineRunning());
    EXPECT_EQ(car.WheelInputs().throttle, 0.0f);
    EXPECT_EQ(car.WheelInputs().boost, 0.0f);
    EXPECT_LT(car.SpeedKmh(), before * 0.5f);
    // Three seconds are 150 frames, counted from when the screen opens and not from the explosion.
    const float stop = SecondsToStop(car, 3.0f);
    EXPECT_GE(stop, 0.0f) << "still " << car.SpeedKmh() << " km/h";
    // And it stays put: no creeping off in gear.
    app.RunFrames(100);
    EXPECT_LT(std::fabs(car.SpeedKmh()), 0.5f);
}

TEST_F(RunEndSceneTest, TheDuelsLoserStopsAndTheWinnerDrivesOn) {
    for (bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "player wins" : "rival wins");
        Boot(GameType::Multiplayer, 3, 2);
        DriveOff(4.0f);
        const int rival = Console::GameSceneProbe::RivalEntity(*world);
        // Without a rival the index is negative, and it must not reach Controller.
        ASSERT_GE(rival, 0);
        // The result is put in by hand, so either side can be made the loser without driving the
        // duel to its end.
        GameOverComponent& gameOver = world->GetPool<GameOverComponent>().Add(Player());
        gameOver.isWin = playerWins;
        gameOver.time = 0.5f;
        // isWin is told from the player's side: when it is true, the rival is the one that must
        // stop.
        Engine::CarController& loser = Controller(playerWins ? rival : Player());
        Engine::CarController& winner = Controller(playerWins ? Player() : rival);
        const float loserBefore = loser.SpeedKmh();
        ASSERT_GT(loserBefore, 20.0f);
        // Shorter than the 0.5 set in gameOver.time, so these checks look at the cars before that
        // time has run out.
        Play(0.4f);
        EXPECT_FALSE(loser.EngineRunning());
        EXPECT_TRUE(winner.EngineRunning());
        EXPECT_EQ(loser.WheelInputs().throttle, 0.0f);
        EXPECT_LT(loser.SpeedKmh(), loserBefore);
        EXPECT_GE(SecondsToStop(loser, 6.0f), 0.0f) << "still " << loser.SpeedKmh() << " km/h";
    }
}

}
}
