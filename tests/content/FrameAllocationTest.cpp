// A run under way reaches the heap no more: every frame of each game type, launched as the binary
// launches it (through the loading scene, with the bot driving), counted through this program's
// operator new, which Bullet's allocations reach too (see BulletAllocator). The frames counted
// include crashes, the game-over screen opening and standing, a continue, the bomb's explosion and
// the ends of the timed runs, and the horn, nitro and pause keys. Left out: the frames with a
// full-screen ad up (the rewarded ad the continue plays), and the press of CONTINUE itself.
#include "common/SceneIndexes.h"
#include "common/SceneLoader.h"
#include "common/stores/PlayerCars.h"
#include "common/stores/Storage.h"
#include "console/GameSceneProbe.h"
#include "content/CarTemplates.h"
#include "content/GameLaunch.h"
#include "content/RegisterScenes.h"
#include "content/TestApplication.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Templates.h"
#include "engine/app/DeviceInput.h"
#include "engine/app/IBackend.h"
#include "engine/core/QualitySettings.h"
#include "common/stores/GameSettings.h"
#include "engine/services/AdsClient.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/GameSceneParameters.h"
#include "game/frame/SceneData.h"
#include "game/frame/Startup.h"
#include "game/frame/components/GameOverComponent.h"
#include "game/frame/components/GameplayInfoComponent.h"
#include "game/ui/GameOverMenuView.h"
#include "game/ui/GameplayMenuView.h"
#include "game/ui/PauseMenuView.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/AllocationTrace.h"
#include "support/CountingAllocator.h"

namespace Korvan::Content::Testing {
namespace {

using GameScene::Components::GameOverComponent;
using GameScene::Components::GameplayInfoComponent;
using GameScene::Data::GameType;

constexpr int kFps = 60;

struct Case {
    const char* name;
    GameType type;
    // After this many seconds under way the run's clock is set to run out (the timed types).
    float clockOutAfter;
    int minEnds;       // runs that ended, each with the game-over screen
    int minContinues;  // of those, continued through the rewarded ad
    bool keys;         // the horn, nitro and pause keys pressed on the way
    int quality = kHeadless;  // a graphics quality level: the run in a window, drawn and with sound
    int seconds = 90;         // under way, after the first five
};

// Presses a key for a few frames at given frames of the run, each twice (the second time finds
// everything done once already): the horn, nitro, and the pause menu opened and closed again.
struct KeyPress {
    int frame;
    Engine::Key key;
    bool down;
};
constexpr KeyPress kKeys[] = {
    {600, Engine::Key::H, true},         {630, Engine::Key::H, false},       {700, Engine::Key::Space, true},
    {760, Engine::Key::Space, false},    {900, Engine::Key::Escape, true},   {902, Engine::Key::Escape, false},
    {960, Engine::Key::Escape, true},    {962, Engine::Key::Escape, false},  {1100, Engine::Key::H, true},
    {1130, Engine::Key::H, false},       {1200, Engine::Key::Escape, true},  {1202, Engine::Key::Escape, false},
    {1260, Engine::Key::Escape, true},   {1262, Engine::Key::Escape, false},
};

class FrameAllocationTest : public ::testing::TestWithParam<Case> {
protected:
    FrameAllocationTest() {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's software driver keeps a few allocations of its compiler for good; they are not ours.
        if (GetParam().quality != kHeadless) __lsan_disable();
#endif
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Paths::SetAssetsDir(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
        Engine::Prefs::Reload();
        Common::SceneLoader::Reset();
        appHolder = MakeApplication(GetParam().quality, kFps, sound, skip);
    }
    ~FrameAllocationTest() override {
        trace.Stop();
        GameLaunch::autopilot = false;
        GameScene::GameSceneParameters::gameType = GameType::OneWay;
        GameScene::GameSceneParameters::carSelectedId = 1;
        GameScene::GameSceneParameters::secondCarSelectedId = 1;
        Common::SceneLoader::Reset();
        appHolder.reset();
        sound.reset();
        Engine::Templates::Clear();
        Engine::Paths::Reset();
        Engine::Prefs::Reload();
        Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::kLevelCount - 1);
#if defined(__SANITIZE_ADDRESS__)
        if (GetParam().quality != kHeadless) __lsan_enable();
#endif
    }

    // As the binary starts a run with --mode and --autopilot (and --quality in a window).
    void Launch(GameType type) {
        Common::Stores::PlayerCars catalogue;
        std::string error;
        ASSERT_TRUE(Common::Stores::PlayerCars::Load(Common::Stores::PlayerCars::AssetPath(), catalogue, error)) << error;
        RegisterScenes(app().Scenes());
        BuildCarTemplates(catalogue);
        Common::Stores::Storage::Instance();
        if (GetParam().quality != kHeadless) {
            Common::Stores::Storage::Instance().GameSettings().SetGraphicsQuality(
                static_cast<Common::Stores::Impls::Quality>(GetParam().quality));
        }
        GameLaunch::autopilot = true;
        ASSERT_TRUE(GameLaunch::Apply(type, 1, error)) << error;
        Common::SceneLoader::LoadScene(Common::SceneIndexes::Game);
        app().Scenes().EndFrame();
        for (int frame = 0; frame < kFps && !world; ++frame) {
            app().RunFrame();
            world = Console::GameSceneProbe::FindWorld();
        }
        ASSERT_NE(world, nullptr);
        const GameScene::Data::SceneData& data = *Console::GameSceneProbe::FindStartup()->GetSceneData();
        screen = data.gameOverMenuView;
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(data.gameplayMenuView, nullptr);
        pause = data.gameplayMenuView->_pauseMenu;
        ASSERT_NE(pause, nullptr);
        // A player comes to a run through the menu, whose pointer and keys have made the event
        // system by then; a run launched straight into the game makes it at the first key press.
        Engine::EventSystem::Current();
    }
    Engine::Application& app() { return *appHolder; }
    // In a window the keys come as the window's own events, as a player's do.
    void Press(const KeyPress& press) {
        if (GetParam().quality == kHeadless) {
            app().Backend().ScriptedDevices()->SetKey(press.key, press.down);
            return;
        }
        SDL_Event event{};
        event.type = press.down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = press.down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = press.key == Engine::Key::H       ? SDL_SCANCODE_H
                                    : press.key == Engine::Key::Space ? SDL_SCANCODE_SPACE
                                                                      : SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&event);
    }
    // A finger on the lower left, where the thumb's joystick shows, held and dragged twice: the
    // first touch also shows the touch controls.
    static void Touch(int frame) {
        for (const int start : {1300, 1380}) {
            if (frame < start || frame > start + 40) continue;
            SDL_Event event{};
            event.type = frame == start ? SDL_FINGERDOWN : frame == start + 40 ? SDL_FINGERUP : SDL_FINGERMOTION;
            event.tfinger.touchId = 1;
            event.tfinger.fingerId = 1;
            event.tfinger.x = 0.15f + 0.002f * static_cast<float>(frame - start);
            event.tfinger.y = 0.8f;
            event.tfinger.pressure = 1.0f;
            SDL_PushEvent(&event);
        }
    }
    // The mouse sweeping to and fro over the screen, HUD buttons included: hover and pointer moves.
    static void MoveMouse(int frame) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = (frame * 7) % kWindowWidth;
        event.motion.y = (frame * 3) % kWindowHeight;
        SDL_PushEvent(&event);
    }
    int Player() { return Console::GameSceneProbe::PlayerEntity(*world); }
    static bool AdShowing() { return Engine::AdsClient::Exists() && Engine::AdsClient::Instance().Showing(); }

    // One frame; its allocations count unless an ad is up during it.
    void Frame() {
        const bool before = AdShowing();
        const long start = trace.Ours();
        const bool caught = trace.Caught();
        trace.Start();
        app().RunFrame();
        trace.Stop();
        if (before || AdShowing()) {
            trace.Rewind(start, caught);  // not a counted frame: forget what it caught
            return;
        }
        if (trace.Ours() != start && firstFrame < 0) firstFrame = played;
        ++played;
    }

    Korvan::Testing::TempDir dataDir;
    Korvan::Testing::SeededRandom seeded{7};
    std::unique_ptr<Engine::AudioDevice> sound;
    std::string skip;
    std::unique_ptr<Engine::Application> appHolder;
    Engine::World* world = nullptr;
    GameScene::GameOverMenuView* screen = nullptr;
    GameScene::PauseMenuView* pause = nullptr;
    KorvanTest::AllocationTrace trace;
    int played = 0;
    int firstFrame = -1;
};

TEST_P(FrameAllocationTest, ARunUnderWayAllocatesNothing) {
    const Case& c = GetParam();
    if (!appHolder) GTEST_SKIP() << skip;
    Launch(c.type);
    // The countdown, and the first seconds in which everything is first done once.
    app().RunFrames(5 * kFps);

    int ends = 0;
    int continues = 0;
    for (int frame = 0; frame < c.seconds * kFps; ++frame) {
        if (c.clockOutAfter > 0.0f && frame == static_cast<int>(c.clockOutAfter * kFps)) {
            world->GetPool<GameplayInfoComponent>().Get(Player()).timeAttack = 0.5f;
        }
        for (const KeyPress& press : kKeys) {
            if (c.keys && press.frame == frame) Press(press);
        }
        if (c.quality != kHeadless) MoveMouse(frame);
        if (c.quality != kHeadless && c.keys) Touch(frame);
        Frame();
        if (c.keys && c.quality != kHeadless && frame == 1301) {
            EXPECT_TRUE(Engine::Input::Touched()) << "the finger never came";
        }
        if (c.keys && (frame == 930 || frame == 1000)) {
            EXPECT_EQ(pause->GetSceneObject().ActiveSelf(), frame == 930) << "the pause key, frame " << frame;
        }
        if (!screen->IsShowing()) continue;
        ++ends;
        auto& gameOvers = world->GetPool<GameOverComponent>();
        if (!gameOvers.Has(Player()) || !gameOvers.Get(Player()).canContinue || continues == c.minContinues) break;
        // The screen's CONTINUE: a rewarded ad, then the run goes on.
        screen->ContinueGame();
        for (int wait = 0; wait < 10 * kFps && screen->IsShowing(); ++wait) Frame();
        ASSERT_FALSE(screen->IsShowing()) << "the ad never closed";
        ++continues;
    }
    for (int frame = 0; frame < kFps; ++frame) Frame();  // the last screen, standing
    EXPECT_GE(ends, c.minEnds);
    EXPECT_GE(continues, c.minContinues);
    EXPECT_GT(played, std::min(c.seconds / 2, 20) * kFps);
    EXPECT_EQ(trace.Ours(), 0) << "over " << played << " frames; the first in frame " << firstFrame << ", " << trace.First();
    if (trace.Driver() > 0) {
        std::printf("%ld allocations inside the graphics driver over %d frames, the first %s", trace.Driver(), played,
                    trace.FirstOfDriver().c_str());
    }
}

constexpr int kMiddle = 1;
constexpr int kHigh = 2;

INSTANTIATE_TEST_SUITE_P(GameTypes, FrameAllocationTest,
                         ::testing::Values(Case{"OneWayWithHornNitroAndPause", GameType::OneWay, 0.0f, 0, 0, true},
                                           Case{"TwoWayCrashesAndContinues", GameType::TwoWay, 0.0f, 2, 1, false},
                                           Case{"TimeAttackClockRunsOut", GameType::TimeAttack, 30.0f, 1, 0, false},
                                           Case{"BombExplodes", GameType::BombAttack, 0.0f, 1, 0, false},
                                           Case{"DuelEnds", GameType::Multiplayer, 30.0f, 1, 0, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Drawn in a window, the HUD's texts and widgets, the particles, the camera and the sound mixing
// come in too: the keys, the pause menu, crashes, the ad and a continue at Middle; the shadows,
// anti-aliasing and shaded sky of High with the rival and the duel's end (short: on a software
// GPU a High frame costs ten Middle ones, most of it the shadow map's pixels).
INSTANTIATE_TEST_SUITE_P(InAWindow, FrameAllocationTest,
                         ::testing::Values(Case{"OneWayWithKeysAtMiddle", GameType::OneWay, 0.0f, 0, 0, true, kMiddle, 25},
                                           Case{"TwoWayCrashesAndContinuesAtMiddle", GameType::TwoWay, 0.0f, 2, 1, false, kMiddle, 90},
                                           Case{"DuelEndsAtHigh", GameType::Multiplayer, 8.0f, 1, 0, false, kHigh, 12}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}
}
