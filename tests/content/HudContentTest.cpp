/*
 * Exercises the in-game display and the pause and game-over menus inside a booted game scene,
 * using simulated fingers, keys and screen sizes. A test boots a scene, mostly through BootHud,
 * which fills hud and pause, then advances it with Play or app.RunFrame and compares the widgets
 * with the component data in world. Screen size, mixer volume, scene loader and input are static
 * state shared between tests, so the fixture's destructor resets them. The layout tests rest on
 * free helpers: Collect lists the visible widgets with their ancestors, and ExpectApartAndOnScreen
 * compares them in pairs by screen rectangle.
 */
#include "GameSceneFixture.h"

#include "content/RoadContent.h"

#include "common/FPSCounter.h"
#include "common/SceneLoader.h"
#include "common/SettingsMenu.h"
#include "common/extensions/NumberFormat.h"
#include "common/stores/GameData.h"
#include "engine/app/DeviceInput.h"
#include "engine/app/IBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/AdsClient.h"
#include "engine/services/BannerView.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/Components.h"
#include "game/frame/GameActions.h"
#include "game/player/CarView.h"
#include "game/player/HoldButton.h"
#include "game/rival/RivalPaint.h"
#include "game/ui/GameOverMenuView.h"
#include "game/ui/GameplayMenuView.h"
#include "game/ui/KeysHintView.h"
#include "game/ui/PauseMenuView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Korvan::Content::Testing {
namespace {

using namespace GameScene::Components;
using Common::Extensions::NumberFormat;
using GameScene::GameplayMenuView;
using GameScene::PauseMenuView;
using GameScene::Data::GameType;

// A screen size in pixels. The loops unpack it as [width, height], so the order of the two members
// matters.
struct Aspect {
    int width, height;
};
// 4:3, 16:9, 21:9, and phones held upright at 9:16 and 9:19.5.
constexpr Aspect kAspects[] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {720, 1280}, {1080, 2340}};

// Holds the display and pause menu of the scene booted last. Another boot makes a new scene, so
// pointers and references taken from the earlier one have to be fetched again before they say
// anything about the new one.
class HudTest : public GameSceneTest {
protected:
    // Runs even when a failed ASSERT has cut the test body short, so a small screen, a held key or
    // the muted volume of a paused run does not leak into the next test. The volume goes back to 0
    // dB because pausing takes it down to kSilence or below.
    ~HudTest() override {
        Engine::Screen::Reset();
        Engine::AudioMixer::Main().SetFloat(Engine::AudioMixer::kVolume, 0.0f);
        Common::SceneLoader::Reset();
        Engine::Input::Reset();
    }

    // Returns void because a failed ASSERT leaves its function with a plain return. The two checks
    // stand between the boot and the tests, which dereference hud and pause without looking.
    void BootHud(GameType type) {
        Boot(type);
        ASSERT_NE(data->gameplayMenuView, nullptr);
        hud = data->gameplayMenuView;
        pause = hud->_pauseMenu;
        ASSERT_NE(pause, nullptr);
    }

    // A finger on the centre of widget, through the event system.
    void Down(int pointer, const Engine::Behaviour& widget) {
        // The widget supplies just a point on the screen; the event system decides what lies there
        // and takes the press. The pointer number tells fingers apart, so several can be down at
        // once.
        Engine::EventSystem::Current().PointerDown(pointer, Centre(widget));
    }
    // The centre is worked out again at release time, so a widget that has moved since the press
    // gets the release at its new place.
    void Up(int pointer, const Engine::Behaviour& widget) {
        Engine::EventSystem::Current().PointerUp(pointer, Centre(widget));
    }
    // Pointer 9 is kept apart from pointers 0, 1 and 2 used by the tests, so a click can happen
    // while other fingers still hold buttons down.
    void Click(const Engine::Behaviour& widget) {
        Down(9, widget);
        Up(9, widget);
    }
    // The widget's own object must carry a RectTransform, because the lookup is dereferenced
    // directly. The result is in screen pixels, with y running down from the top.
    static glm::vec2 Centre(const Engine::Behaviour& widget) {
        return widget.GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    }

    // Counts markers in the whole world and not just on the player, so one left behind on any
    // entity shows up as a wrong number.
    int Count(bool horn) {
        return horn ? static_cast<int>(world->Filter<HornComponent>().Count())
                    : static_cast<int>(world->Filter<NitroComponent>().Count());
    }
    // Gives a reference into the pool, so what it reads changes as frames run. A test that
    // compares before and after must copy the component first.
    const GameplayInfoComponent& Info() {
        return world->GetPool<GameplayInfoComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world));
    }
    Engine::CarController& PlayerCar() {
        return *world->GetPool<CarComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world)).carController;
    }
    // In decibels, where 0 is the unmuted level the destructor restores and kSilence or less
    // counts as muted.
    float Volume() {
        float db = 0.0f;
        Engine::AudioMixer::Main().GetFloat(Engine::AudioMixer::kVolume, db);
        return db;
    }

    // Looks through the direct children of the present hud on each call, so it finds the hint of
    // the newest scene after a second boot. Null means the display has no such child.
    const Engine::SceneObject* KeysHint() const {
        for (const Engine::Transform* child : hud->GetTransform().Children()) {
            if (child->GetSceneObject().Name() == "KeysHint") return &child->GetSceneObject();
        }
        return nullptr;
    }

    // Borrowed from the scene and null until a boot has filled them.
    GameplayMenuView* hud = nullptr;
    PauseMenuView* pause = nullptr;
};

TEST_F(HudTest, ShowsTheRunningValuesInTheirFormats) {
    BootHud(GameType::OneWay);
    // Five seconds goes well past the start countdown, which is off the screen after 3.9 s, so the
    // car is moving and the values are not all zero.
    Play(5.0f);
    const GameplayInfoComponent& info = Info();
    ASSERT_GT(info.speed, 1.0f);
    EXPECT_EQ(hud->_score->GetText(), NumberFormat::ToFixed(info.score, 0));
    EXPECT_EQ(hud->_distance->GetText(), NumberFormat::ToFixed(info.distance, 2, " km"));
    EXPECT_EQ(hud->_speed->GetText(), NumberFormat::ToFixed(info.speed, 0, " km/h"));

    // The same three values that UpdateValues takes, with the text wanted for each.
    struct Case {
        float score, distance, speed;
        const char* wantScore;
        const char* wantDistance;
        const char* wantSpeed;
    };
    // The order of the rows matters, since each call starts from the texts of the one before. 12.5
    // and 0.125 are exact in binary and so are true ties: the wanted "13" and "0.13" mean that
    // halves go away from zero. The last row follows NaN to show that ordinary numbers recover
    // from it.
    const Case cases[] = {
        {12.5f, 2.5f, 87.6f, "13", "2.50 km", "88 km/h"},
        {0.4f, 0.125f, 0.5f, "0", "0.13 km", "1 km/h"},
        {-0.2f, -0.001f, -0.3f, "0", "0.00 km", "0 km/h"},  // a car rolling back shows no "-0"
        {-0.3f, 0.004f, 0.2f, "0", "0.00 km", "0 km/h"},  // the same texts again
        {1.0f, 0.5f, -2.0f, "1", "0.50 km", "0 km/h"},  // a car pushed back after a crash is not driving
        {NAN, NAN, NAN, "NaN", "NaN km", "NaN km/h"},
        {0.1f, 0.001f, 0.4f, "0", "0.00 km", "0 km/h"},  // the numbers from before come back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wantScore);
        // Called directly, with no frame between the call and the checks, so the running game
        // cannot overwrite the texts with its own values.
        hud->UpdateValues(c.score, c.distance, c.speed);
        EXPECT_EQ(hud->_score->GetText(), c.wantScore);
        EXPECT_EQ(hud->_distance->GetText(), c.wantDistance);
        EXPECT_EQ(hud->_speed->GetText(), c.wantSpeed);
    }
}

TEST_F(HudTest, EachGameTypeShowsOnlyItsOwnGroups) {
    struct Case {
        GameType type;
        bool timeLeft, bomb;
    };
    // The clock belongs to two of the types, time attack and the duel, and the gauge to bomb
    // attack alone.
    const Case cases[] = {
        {GameType::OneWay, false, false},     {GameType::TwoWay, false, false},
        {GameType::TimeAttack, true, false},  {GameType::BombAttack, false, true},
        {GameType::Multiplayer, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each boot is a fresh game scene of its own type.
        BootHud(c.type);
        Play(4.0f);
        EXPECT_EQ(hud->_timeLeftGroup->ActiveInHierarchy(), c.timeLeft);
        EXPECT_EQ(hud->_bombGroup->ActiveInHierarchy(), c.bomb);
        if (c.timeLeft) {
            // Read only for types that show the clock; the text is the component's timeAttack
            // value rounded to whole seconds.
            EXPECT_EQ(hud->_timeLeft->GetText(), NumberFormat::ToFixed(Info().timeAttack, 0));
        }
        if (c.bomb) {
            // The component's value is clamped to 0..1 before the comparison, so 1.2 would be
            // wanted as a full gauge of 1.
            EXPECT_FLOAT_EQ(hud->_bomb->Value(), std::clamp(Info().bomb, 0.0f, 1.0f));
        }
    }
}

TEST_F(HudTest, CountDownDigitFollowsTheStartCountdownSaysGoAndGoes) {
    BootHud(GameType::OneWay);
    // Fetched by name among the direct children, as the display is given no field for it here. The
    // pointer stays good through the test because no second boot follows.
    Engine::SceneObject* digit = nullptr;
    for (Engine::Transform* child : hud->GetTransform().Children()) {
        if (child->GetSceneObject().Name() == "CountDown") digit = &child->GetSceneObject();
    }
    ASSERT_NE(digit, nullptr);
    const Engine::Text& text = *digit->GetComponent<Engine::Text>();
    EXPECT_EQ(text.GetText(), "3");
    // The Play calls add up: 1.1 s shows "2", 3.1 s in all shows "GO!", and 3.9 s has hidden the
    // digit. The extra 0.1 s keeps the checks off the moment at which the digit changes.
    Play(1.1f);
    EXPECT_EQ(text.GetText(), "2");
    EXPECT_TRUE(digit->ActiveInHierarchy());
    Play(2.0f);
    EXPECT_EQ(text.GetText(), "GO!");
    EXPECT_TRUE(digit->ActiveInHierarchy());
    Play(0.8f);
    EXPECT_FALSE(digit->ActiveInHierarchy());
}

// The digit sits above the player's car, never over it, and the car's lane edges stay in the view,
// whichever way the screen is held.
TEST_F(HudTest, CountDownSitsAboveTheCarAndUprightScreensSeeTheRoadBesideIt) {
    BootHud(GameType::OneWay);
    const Engine::Camera& camera = *data->camera;
    // Taken right after the boot, while the car still stands at its start, which is where it is
    // during the countdown.
    const glm::vec3 car = world->GetPool<CarComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world)).transform->Position();
    const Engine::RectTransform* digit = nullptr;
    for (const Engine::Transform* child : hud->GetTransform().Children()) {
        if (child->GetSceneObject().Name() == "CountDown") digit = child->GetSceneObject().GetComponent<Engine::RectTransform>();
    }
    ASSERT_NE(digit, nullptr);
    for (const auto& [width, height] : kAspects) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Engine::Screen::SetSize(width, height);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // The roof, about 1.5 m up; viewport y runs up from the bottom, the screen's down from the top.
        const glm::vec3 roof = camera.WorldToViewportPoint(car + glm::vec3(0.0f, 1.5f, 0.0f), aspect);
        const Engine::Rect r = digit->ScreenRect();
        // The viewport's y is turned over before the comparison. With a roof at 0.6 on a screen
        // 1080 px high, the roof lies 0.4 * 1080 = 432 px from the top, and the digit's lower edge
        // may come down to that line but not below it.
        EXPECT_LE(r.y + r.height, (1.0f - roof.y) * static_cast<float>(height)) << "the digit ends above the roof";
        // Both edges are tested at ground level, 5 m further along z than the car. A viewport x
        // between 0 and 1 means the point is inside the picture's width.
        for (const float side : {-RoadContent::kHalfWidth, RoadContent::kHalfWidth}) {
            const glm::vec3 edge = camera.WorldToViewportPoint({side, 0.0f, car.z + 5.0f}, aspect);
            EXPECT_GE(edge.x, 0.0f) << side;
            EXPECT_LE(edge.x, 1.0f) << side;
        }
        // Upright screens may use another field of view to fit the road in, so the exact equality
        // is asked for only where the screen is wider than high.
        if (width > height) {
            EXPECT_EQ(camera.VerticalFieldOfView(aspect), camera.fieldOfView) << "landscape keeps the camera's own field";
        }
    }
}

TEST_F(HudTest, TimeLeftPastZeroShowsZero) {
    BootHud(GameType::TimeAttack);
    // 0.4 must round down to 0, and the negative values, minus zero among them, must not leave a
    // sign in front of the digit. The 12.5 below gives "13", so the clock rounds to nearest and
    // does not simply cut off the fraction.
    for (const float left : {0.4f, 0.0f, -0.3f, -0.0f}) {
        hud->UpdateTimeLeft(left);
        EXPECT_EQ(hud->_timeLeft->GetText(), "0") << left;
    }
    hud->UpdateTimeLeft(12.5f);
    EXPECT_EQ(hud->_timeLeft->GetText(), "13");
}

TEST_F(HudTest, HeldHornFlashesThePlayersHighBeamsAndPlaysUntilReleased) {
    BootHud(GameType::Multiplayer);
    Play(4.0f);
    // A duel is booted so there is a second car to compare with. A negative entity number is taken
    // as no rival, and it must be ruled out before the pool is asked for the car.
    const int rival = Console::GameSceneProbe::RivalEntity(*world);
    ASSERT_GE(rival, 0);
    Engine::CarController& rivalCar = *world->GetPool<CarComponent>().Get(rival).carController;

    // The marker and the sound follow inside the event call itself, before any frame has run. The
    // high beams are set from the marker during a frame, so they need the RunFrame that comes
    // next.
    Down(1, *hud->_hornButton);
    EXPECT_EQ(Count(true), 1);
    EXPECT_TRUE(hud->_hornClip->IsPlaying());
    app.RunFrame();
    EXPECT_TRUE(PlayerCar().HighBeams());
    EXPECT_FALSE(rivalCar.HighBeams()) << "the rival has no horn input";
    app.RunFrames(10);
    EXPECT_TRUE(PlayerCar().HighBeams());

    // The same split applies on release: marker and sound end at once, while the beams stay as
    // they were until a frame has looked at the input again.
    Up(1, *hud->_hornButton);
    EXPECT_EQ(Count(true), 0);
    EXPECT_FALSE(hud->_hornClip->IsPlaying());
    EXPECT_TRUE(PlayerCar().HighBeams()) << "the release flashes too, until the next frame";
    app.RunFrame();
    EXPECT_FALSE(PlayerCar().HighBeams());
}

TEST_F(HudTest, HornGoesDarkOnceTheRunIsOverEvenWhileHeld) {
    BootHud(GameType::OneWay);
    Play(4.0f);
    Down(1, *hud->_hornButton);
    app.RunFrame();
    ASSERT_TRUE(PlayerCar().HighBeams());
    // Ends the run by hand by marking the player, without waiting for a crash. The horn's marker
    // stays because the finger is still down, so the beams must depend on the run's state as well
    // as on the button.
    world->GetPool<GameOverComponent>().Add(Console::GameSceneProbe::PlayerEntity(*world));
    app.RunFrame();
    EXPECT_FALSE(PlayerCar().HighBeams());
    EXPECT_EQ(Count(true), 1) << "the button is still held";
}

TEST_F(HudTest, NitroMarkerLivesWhileHeldAndASecondReleaseRemovesNothing) {
    BootHud(GameType::OneWay);
    Play(4.0f);
    Down(2, *hud->_nitroButton);
    EXPECT_EQ(Count(false), 1);
    app.RunFrame();
    // The marker reaches the player's input component only when a frame has run.
    EXPECT_TRUE(world->GetPool<PlayerInputComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world)).nitro);
    Up(2, *hud->_nitroButton);
    EXPECT_EQ(Count(false), 0);

    // A new marker made since must survive a stray release of the old press.
    hud->NitroClick(false);
    // This marker sits on an entity the display did not make. NitroClick(false) therefore has to
    // go by its own press and may not clear whatever it finds in the pool, and the count stays at
    // 1.
    const int other = world->NewEntity();
    world->GetPool<NitroComponent>().Add(other);
    hud->NitroClick(false);
    EXPECT_EQ(Count(false), 1);
}

TEST_F(HudTest, TwoFingersOnOneButtonLeaveNoMarkerBehind) {
    BootHud(GameType::OneWay);
    Play(4.0f);
    // Both passes share one scene, so the horn's pass must end with no marker and both fingers
    // lifted before the nitro's begins.
    for (const bool horn : {true, false}) {
        SCOPED_TRACE(horn ? "horn" : "nitro");
        const GameScene::HoldButton& button = horn ? *hud->_hornButton : *hud->_nitroButton;
        Down(1, button);
        // The second finger must not add a marker of its own: the count stays at 1, and after both
        // fingers have lifted it is 0.
        Down(2, button);
        EXPECT_EQ(Count(horn), 1);
        Up(1, button);
        Up(2, button);
        EXPECT_EQ(Count(horn), 0) << "a stuck marker would hold the input on for the rest of the run";
        // The input component is refreshed during a frame, so it is read after one has run without
        // the marker.
        app.RunFrame();
        const auto& input = world->GetPool<PlayerInputComponent>().Get(Console::GameSceneProbe::PlayerEntity(*world));
        EXPECT_FALSE(horn ? input.horn : input.nitro);
    }
}

TEST_F(HudTest, PauseStopsTheRunReleasesTheControlsAndContinueResumesIt) {
    BootHud(GameType::TimeAttack);
    Play(5.0f);
    // The stick and both buttons are in use when the pause comes, so each of them has something to
    // let go of.
    hud->_joystick->SetDeflection({0.5f, 1.0f});
    Down(1, *hud->_hornButton);
    Down(2, *hud->_nitroButton);
    ASSERT_EQ(Count(true), 1);

    Click(*hud->_pauseButton);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(hud->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(pause->GetSceneObject().ActiveInHierarchy());
    // The click below goes through the event system, so the button has to be on the screen before
    // it is aimed at.
    ASSERT_TRUE(pause->_settingsButton->GetSceneObject().ActiveInHierarchy());
    // The settings open in place of the buttons, and closing them brings the buttons back.
    Click(*pause->_settingsButton);
    ASSERT_NE(pause->_settingsMenu, nullptr);
    EXPECT_TRUE(pause->_settingsMenu->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(pause->_buttonsGroup->ActiveInHierarchy());
    Click(*pause->_settingsMenu->_closeButton);
    EXPECT_FALSE(pause->_settingsMenu->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(pause->_buttonsGroup->ActiveInHierarchy());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "still paused";
    // Fingers 1 and 2 have not lifted yet, so it is the pause itself that removed the markers,
    // stopped the horn and centred the stick. Without that, the input would still be on when the
    // run resumes.
    EXPECT_EQ(Count(true), 0);
    EXPECT_EQ(Count(false), 0);
    EXPECT_FALSE(hud->_hornClip->IsPlaying());
    EXPECT_EQ(hud->_joystick->Deflection(), glm::vec2(0.0f));
    EXPECT_LE(Volume(), Engine::AudioMixer::kSilence);

    // A copy on purpose. during below is a reference to the live component, and comparing two
    // references to it would prove nothing.
    const GameplayInfoComponent before = Info();
    app.RunFrames(120);
    const GameplayInfoComponent& during = Info();
    // Exact equality is right here: at a time scale of 0 the 120 frames add nothing at all, not
    // even a rounding error.
    EXPECT_EQ(during.score, before.score);
    EXPECT_EQ(during.distance, before.distance);
    EXPECT_EQ(during.timeAttack, before.timeAttack);
    EXPECT_EQ(during.timeLeft, before.timeLeft);

    // The fingers lift while paused; nothing is released a second time.
    Up(1, *hud->_hornButton);
    Up(2, *hud->_nitroButton);
    Click(*pause->_continueButton);
    // The time scale goes back to 1 within the click, and the score is still the one from before
    // the pause because no frame has run yet.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(hud->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(pause->GetSceneObject().ActiveInHierarchy());
    EXPECT_GT(Volume(), Engine::AudioMixer::kSilence);
    EXPECT_EQ(Info().score, before.score);
    app.RunFrames(30);
    // In spite of its name this value grows while the run goes on, so a larger number shows that
    // time is moving again.
    EXPECT_GT(Info().timeLeft, before.timeLeft);
}

TEST_F(HudTest, PauseKeyPausesOnceAPressAndContinuesOnTheNext) {
    using Engine::Input;
    BootHud(GameType::OneWay);
    Play(4.0f);
    // Sets the key's state and leaves it so until it is set again. The game has to find the moment
    // of the press itself, or the ten frames below would switch between pause and run.
    Input::SetButton(GameScene::GameActions::kPauseButton, true);
    app.RunFrame();
    EXPECT_TRUE(pause->GetSceneObject().ActiveInHierarchy());
    app.RunFrames(10);
    EXPECT_TRUE(pause->GetSceneObject().ActiveInHierarchy()) << "holding the key is one press";
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

    // The release needs a frame of its own. Setting the key up and down again between two frames
    // would look like one long press.
    Input::SetButton(GameScene::GameActions::kPauseButton, false);
    app.RunFrame();
    Input::SetButton(GameScene::GameActions::kPauseButton, true);
    app.RunFrame();
    EXPECT_FALSE(pause->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(hud->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // The key is still down here, now with the display active again, so the press that closed the
    // pause must not be taken for a new one.
    app.RunFrames(10);
    EXPECT_TRUE(hud->GetSceneObject().ActiveInHierarchy()) << "the press that continued does not pause again";
}

TEST_F(HudTest, HornAndNitroKeysHoldTheirButtons) {
    using Engine::Input;
    BootHud(GameType::OneWay);
    Play(4.0f);
    // The keys lead to the same markers as the buttons on the screen, which is why Count serves
    // for both. They are read during a frame, unlike the finger events, which act at once.
    Input::SetButton(GameScene::GameActions::kHornButton, true);
    Input::SetButton(GameScene::GameActions::kNitroButton, true);
    app.RunFrame();
    EXPECT_EQ(Count(true), 1);
    EXPECT_EQ(Count(false), 1);
    app.RunFrames(5);
    EXPECT_EQ(Count(true), 1) << "a held key is one press";
    EXPECT_TRUE(PlayerCar().HighBeams());
    Input::SetButton(GameScene::GameActions::kHornButton, false);
    Input::SetButton(GameScene::GameActions::kNitroButton, false);
    app.RunFrame();
    EXPECT_EQ(Count(true), 0);
    EXPECT_EQ(Count(false), 0);
}

TEST_F(HudTest, KeysDoNothingUnderTheGameOverScreen) {
    using Engine::Input;
    BootHud(GameType::OneWay);
    Play(4.0f);
    ASSERT_NE(data->gameOverMenuView, nullptr);
    // The screen is switched on by hand while the run itself is still going, so it is the open
    // screen and not the end of the run that must block the keys.
    data->gameOverMenuView->GetSceneObject().SetActive(true);
    Input::SetButton(GameScene::GameActions::kPauseButton, true);
    Input::SetButton(GameScene::GameActions::kHornButton, true);
    // The second frame would bring out a press that was held back by one frame.
    app.RunFrames(2);
    EXPECT_FALSE(pause->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Count(true), 0);
}

TEST_F(HudTest, RestartAndMainMenuFromThePauseLoadThroughTheLoaderAndPayNothing) {
    struct Case {
        bool restart;
        Common::SceneIndexes want;
    };
    // Each choice leaves the run for another scene, so the loop boots anew for each of them.
    for (const Case c : {Case{true, Common::SceneIndexes::Game}, Case{false, Common::SceneIndexes::Menu}}) {
        SCOPED_TRACE(c.restart ? "restart" : "main menu");
        BootHud(GameType::OneWay);
        Play(6.0f);
        // Noted before the pause, so a payment made on pausing, on the click or in the frames
        // after it would show as a difference.
        const auto currency = Common::Stores::Storage::Instance().GameData().Currency();
        Click(*hud->_pauseButton);
        Click(c.restart ? *pause->_restartButton : *pause->_mainMenuButton);
        EXPECT_EQ(Common::SceneLoader::GetLoadScene(), c.want);
        // The time scale is static and outlives the scene, so leaving from the pause has to
        // restore it or the next scene would begin frozen.
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        app.RunFrames(5);
        EXPECT_EQ(Common::Stores::Storage::Instance().GameData().Currency(), currency);
    }
}

TEST_F(HudTest, FrameRateCounterRunsOnRealTime) {
    BootHud(GameType::OneWay);
    // Looked up from the parent of hud because the counter is not part of the display itself. It
    // keeps running when the pause switches the display off.
    auto* counter = hud->GetSceneObject().GetTransform().Parent()->GetSceneObject()
                        .GetComponentInChildren<Common::FPSCounter>();
    ASSERT_NE(counter, nullptr);
    // At the expected 50 frames a second, 70 frames are 1.4 s.
    app.RunFrames(70);
    EXPECT_EQ(counter->AverageFPS(), 50);
    Click(*hud->_pauseButton);
    app.RunFrames(70);
    // With the time scale at 0, scaled time between frames is zero and gives no usable rate. A
    // lowest value still at 50 shows that the counter measures unscaled time.
    EXPECT_EQ(counter->LowestFPS(), 50) << "a paused game still counts its frames";
}

// The rival often drives the player's own model; whichever it is, it must not look like the player's.
TEST_F(HudTest, DuelRivalWearsAPaintOfItsOwnAndItsMarkerShowsIt) {
    for (int car = 1; car <= 8; ++car) {
        SCOPED_TRACE(testing::Message() << "car " << car << " against itself");
        // Boots directly, and not through BootHud, to give both sides the same car. Only hud is
        // refreshed here, so pause must not be used in this test.
        Boot(GameType::Multiplayer, car, car);
        hud = data->gameplayMenuView;
        auto& cars = world->GetPool<CarComponent>();
        const Engine::SceneObject& player = cars.Get(Console::GameSceneProbe::PlayerEntity(*world)).transform->GetSceneObject();
        const Engine::SceneObject& rival = cars.Get(Console::GameSceneProbe::RivalEntity(*world)).transform->GetSceneObject();
        const auto playerPaint = GameScene::RivalPaint::Of(player), rivalPaint = GameScene::RivalPaint::Of(rival);
        ASSERT_TRUE(playerPaint && rivalPaint);
        // The distance is taken over red, green and blue without alpha. Black to white is about
        // 1.73, so 0.5 asks for a plain difference and not just a shade.
        EXPECT_GT(glm::distance(glm::vec3(*playerPaint), glm::vec3(*rivalPaint)), 0.5f);
        // Every paint part of the rival's body, and none of the player's, changed.
        int painted = 0;
        // Goes through the direct children of the car body and picks the painted parts by the
        // start of their names. Parts with other names may keep their own colours.
        for (const Engine::Transform* part : rival.GetComponent<GameScene::CarView>()->car->GetTransform().Children()) {
            const auto* renderer = part->GetSceneObject().GetComponent<Engine::MeshRenderer>();
            if (renderer && part->GetSceneObject().Name().starts_with("Shell")) {
                EXPECT_EQ(renderer->GetMaterial().color, *rivalPaint) << part->GetSceneObject().Name();
                ++painted;
            }
        }
        // Keeps the loop above from passing without a single comparison when a model has no part
        // named that way.
        EXPECT_GE(painted, 1);
        const glm::vec4 fill = hud->_rivalMarkerFill->color;
        // The paint is a linear colour and the marker's fill is a display colour, so the paint is
        // raised to 1/2.2 first: a linear 0.5 becomes about 0.73.
        EXPECT_NEAR(fill.r, std::pow(rivalPaint->r, 1.0f / 2.2f), 1e-4f) << "the marker in the rival's colour";
        EXPECT_NEAR(fill.b, std::pow(rivalPaint->b, 1.0f / 2.2f), 1e-4f);
    }
}

TEST_F(HudTest, DuelGapSaysHowFarAheadOrBehindThePlayerIs) {
    BootHud(GameType::Multiplayer);
    const Engine::SceneObject& gap = hud->_duelGap->GetSceneObject();
    Play(8.0f);
    ASSERT_TRUE(gap.ActiveInHierarchy());
    auto& cars = world->GetPool<CarComponent>();
    // The road runs along z, so a positive lead means the player is in front.
    const float lead = cars.Get(Console::GameSceneProbe::PlayerEntity(*world)).transform->Position().z -
                       cars.Get(Console::GameSceneProbe::RivalEntity(*world)).transform->Position().z;
    // A lead near zero would make the wanted side doubtful, so the text is compared only once the
    // cars are clearly apart.
    ASSERT_GT(std::fabs(lead), 1.0f);
    // The sign chooses the word and the number is shown without it: a lead of -12.6 m reads "13 m
    // BEHIND".
    EXPECT_EQ(hud->_duelGap->GetText(), NumberFormat::ToFixed(std::fabs(lead), 0, lead > 0.0f ? " m AHEAD" : " m BEHIND"));

    struct Case {
        float metres;
        const char* want;
    };
    // As with the running values, the order is part of the test: a row may differ from the one
    // before in the side alone. 1234.5 is an exact tie and gives 1235, with no separator for the
    // thousands.
    const Case cases[] = {
        {35.4f, "35 m AHEAD"}, {-12.6f, "13 m BEHIND"},
        {0.0f, "0 m BEHIND"},  // level loses the duel
        {0.3f, "0 m AHEAD"},   // the same digit, the other side: the text follows
        {-0.3f, "0 m BEHIND"}, {1234.5f, "1235 m AHEAD"},
    };
    for (const Case& c : cases) {
        hud->UpdateDuelGap(c.metres);
        EXPECT_EQ(hud->_duelGap->GetText(), c.want) << c.metres;
    }
    hud->UpdateDuelGap(-5.0f);
    // Copied, because the next call changes the text's colour in place.
    const glm::vec4 behind = hud->_duelGap->color;
    hud->UpdateDuelGap(5.0f);
    EXPECT_NE(hud->_duelGap->color, behind) << "ahead and behind differ in colour";
    hud->_gapAhead = "VORAUS";  // a table's text that lost its place for the number
    // The replaced text has nowhere to put a number, so the distance goes in front of it with a
    // space between: "7 VORAUS".
    hud->UpdateDuelGap(7.0f);
    EXPECT_EQ(hud->_duelGap->GetText(), "7 VORAUS");
}

TEST_F(HudTest, RivalMarkerFollowsTheRivalOnScreenAndHidesBehindTheCamera) {
    BootHud(GameType::Multiplayer);
    Play(4.0f);
    const Engine::Camera& camera = *data->camera;
    Engine::RectTransform& marker = *hud->_rivalMarker;
    // Taken once. The loops below run no frame, so the camera stays where it is and the offsets
    // hold for each screen size.
    const glm::vec3 eye = camera.GetTransform().Position();
    for (const auto& [width, height] : kAspects) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Engine::Screen::SetSize(width, height);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        struct Case {
            const char* name;
            glm::vec3 offset;  // from the camera, m
            bool shown;
        };
        // The hidden case comes last, so at the next screen size the first case also proves that
        // the marker comes back after it was hidden.
        const Case cases[] = {
            {"just ahead", {0.0f, -1.0f, 25.0f}, true},
            {"far ahead on the next lane", {3.5f, 0.0f, 400.0f}, true},
            {"beside the view", {60.0f, 0.0f, 10.0f}, true},
            {"behind the camera", {0.0f, 0.0f, -20.0f}, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Hides the fixture's world inside this loop; here the name is a position, not the
            // entity world.
            const glm::vec3 world = eye + c.offset;
            hud->UpdateRivalMarker(world, &camera);
            ASSERT_EQ(marker.GetSceneObject().ActiveSelf(), c.shown);
            if (!c.shown) continue;
            const Engine::Rect r = marker.ScreenRect();
            // These bounds hold for a point beside the view as well: the marker has to stop at the
            // screen's edge and may not follow the point out of the picture.
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.width, static_cast<float>(width));
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.y + r.height, static_cast<float>(height));
            const glm::vec3 seen = camera.WorldToViewportPoint(world, aspect);
            // The exact place is checked only in the inner part of the width, since nearer the
            // edge the marker may be held back to stay on the screen. At 1920 px a viewport x of
            // 0.25 puts its middle at 480 px, give or take 1 px.
            if (seen.x > 0.05f && seen.x < 0.95f) {
                // Its lower tip on the rival's point.
                EXPECT_NEAR(r.x + r.width * 0.5f, seen.x * static_cast<float>(width), 1.0f);
                EXPECT_NEAR(r.y + r.height, (1.0f - seen.y) * static_cast<float>(height), 1.0f);
            }
        }
    }
}

// A desktop shows no thumb controls and tells its keys once; a phone's first finger brings the
// controls and takes the hint away, and the finger's press works at once.
TEST_F(HudTest, ThumbControlsWaitForTheFirstTouchAndTheKeysAreToldOnce) {
    BootHud(GameType::OneWay);
    // These belong to the first boot. After the second one below, the controls are read through
    // hud again.
    const Engine::SceneObject* controls[] = {&hud->_joystick->GetSceneObject(), &hud->_hornButton->GetSceneObject(),
                                             &hud->_nitroButton->GetSceneObject()};
    const Engine::SceneObject* hint = KeysHint();
    ASSERT_NE(hint, nullptr);
    Play(4.0f);
    // The controls are hidden by an alpha of 0 while their objects stay active, which is what lets
    // the stick and the keys go on working through them.
    for (const Engine::SceneObject* control : controls) EXPECT_EQ(Engine::Widgets::GroupAlpha(*control), 0.0f) << control->Name();
    EXPECT_TRUE(hint->ActiveInHierarchy());
    EXPECT_EQ(hint->GetComponent<Engine::Text>()->GetText(), "ARROWS OR WASD: DRIVE\nSPACE: NITRO    H: HORN\nESC OR P: PAUSE");
    // The note that the hint has been told is stored in the preferences, so it lasts beyond this
    // scene.
    EXPECT_EQ(Engine::Prefs::GetInt(GameScene::KeysHintView::KEYS_HINT_SHOWN), 1);

    // Hidden, they still work: the console's stick, and the horn key on its button.
    hud->_joystick->SetDeflection({0.0f, 1.0f});
    Engine::Input::SetButton(GameScene::GameActions::kHornButton, true);
    app.RunFrame();
    const int player = Console::GameSceneProbe::PlayerEntity(*world);
    EXPECT_EQ(world->GetPool<PlayerInputComponent>().Get(player).move, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(Count(true), 1);
    Engine::Input::SetButton(GameScene::GameActions::kHornButton, false);
    hud->_joystick->SetDeflection({0.0f, 0.0f});
    app.RunFrame();

    // The mouse is no finger; a finger on the hidden nitro is.
    Engine::DeviceInput& devices = *app.Backend().ScriptedDevices();
    devices.AddPointer({0, Engine::PointerInput::Phase::Down, {5.0f, 300.0f}});
    devices.AddPointer({0, Engine::PointerInput::Phase::Up, {5.0f, 300.0f}});
    app.RunFrame();
    EXPECT_EQ(Engine::Widgets::GroupAlpha(*controls[0]), 0.0f) << "a click of the mouse shows nothing";
    // The control's rectangle does not depend on its alpha, so the finger can be aimed at it while
    // it is still invisible.
    devices.AddPointer({1, Engine::PointerInput::Phase::Down, Centre(*hud->_nitroButton)});
    app.RunFrame();
    for (const Engine::SceneObject* control : controls) EXPECT_EQ(Engine::Widgets::GroupAlpha(*control), 1.0f) << control->Name();
    EXPECT_EQ(Count(false), 1) << "the first finger pressed the nitro it landed on";
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "a touch screen needs no keys";
    devices.AddPointer({1, Engine::PointerInput::Phase::Up, Centre(*hud->_nitroButton)});
    app.RunFrame();

    // The next run: the controls stay, the hint is not told again.
    BootHud(GameType::OneWay);
    app.RunFrame();
    // No finger has touched this new scene, so the earlier touch must have been remembered outside
    // the old one.
    EXPECT_EQ(Engine::Widgets::GroupAlpha(hud->_hornButton->GetSceneObject()), 1.0f);
    ASSERT_NE(KeysHint(), nullptr);
    EXPECT_FALSE(KeysHint()->ActiveInHierarchy()) << "told once";
}

// A phone's browser says it has a touch screen: the thumb controls show from the start, with no keys.
TEST_F(HudTest, OnATouchScreenTheThumbControlsShowFromTheStartAndNoKeysAreTold) {
    // Set before the boot, so the scene can find the touch screen from its first frame.
    app.Backend().ScriptedDevices()->SetTouchScreen();
    BootHud(GameType::OneWay);
    app.RunFrame();
    // The casts give the two controls their common base type, without which the list of unlike
    // pointers would have no single element type.
    for (const Engine::Behaviour* control : {static_cast<const Engine::Behaviour*>(hud->_joystick),
                                             static_cast<const Engine::Behaviour*>(hud->_hornButton)}) {
        EXPECT_EQ(Engine::Widgets::GroupAlpha(control->GetSceneObject()), 1.0f) << control->GetSceneObject().Name();
    }
    ASSERT_NE(KeysHint(), nullptr);
    EXPECT_FALSE(KeysHint()->ActiveInHierarchy());
    EXPECT_EQ(Engine::Prefs::GetInt(GameScene::KeysHintView::KEYS_HINT_SHOWN), 0) << "kept for a device with keys";
}

TEST_F(HudTest, KeysHintGoesAfterItsSecondsAndNeverComesBack) {
    BootHud(GameType::OneWay);
    const Engine::SceneObject* hint = KeysHint();
    ASSERT_NE(hint, nullptr);
    // Read from the view itself, so the test follows the hint's duration when it is changed.
    const float seconds = hint->GetComponent<GameScene::KeysHintView>()->_seconds;
    // The two Play calls end half a second before and half a second after the hint's time, which
    // leaves room for the length of a frame.
    Play(seconds - 0.5f);
    EXPECT_TRUE(hint->ActiveInHierarchy());
    Play(1.0f);
    EXPECT_FALSE(hint->ActiveInHierarchy());
    EXPECT_EQ(Engine::Widgets::GroupAlpha(hud->_nitroButton->GetSceneObject()), 0.0f) << "no finger yet";
    // Another game type on purpose: the hint counts as told for the whole game, not for one kind
    // of run.
    BootHud(GameType::TimeAttack);
    app.RunFrame();
    ASSERT_NE(KeysHint(), nullptr);
    EXPECT_FALSE(KeysHint()->ActiveInHierarchy()) << "told once";
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    // The strict comparisons mean that a shared edge is no overlap: one rectangle from 0 to 10 and
    // another from 10 to 20 are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Widgets that share an edge may meet by a rounding error.
bool Meet(const Engine::Rect& a, const Engine::Rect& b) {
    // The first rectangle is shrunk by this much on each side, so an overlap of 0.005 px passes
    // and one of 1 px is caught.
    constexpr float kSlack = 0.01f;  // px
    return Overlap({a.x + kSlack, a.y + kSlack, a.width - 2.0f * kSlack, a.height - 2.0f * kSlack}, b);
}

// A widget shown on the screen and the ones above it, which may contain it (a caption in its button).
struct Shown {
    // Serves as the widget's identity when it is looked up in another's above list. Null marks an
    // entry that has no object in the tree.
    const Engine::Transform* self;
    std::string name;
    Engine::Rect rect;
    // Ancestors from the outermost inwards. The root given to Collect is not among them, so a
    // direct child of it has an empty list.
    std::vector<const Engine::Transform*> above;
};

// Every visible widget under root, at every depth; a layer that fills the screen (the display's
// own rectangle, a backdrop) is under everything by design and is left out.
void Collect(const Engine::Transform& root, std::vector<Shown>& out, std::vector<const Engine::Transform*> above = {}) {
    for (const Engine::Transform* child : root.Children()) {
        const Engine::SceneObject& object = child->GetSceneObject();
        // Drops the whole branch, since nothing under an inactive object is shown.
        if (!object.ActiveInHierarchy()) continue;
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        // An object without a rectangle is not listed itself, but its children are still visited
        // and keep it among their ancestors.
        const Engine::Rect r = rect ? rect->ScreenRect() : Engine::Rect{};
        const bool layer = r.x <= 0.0f && r.y <= 0.0f && r.width >= static_cast<float>(Engine::Screen::Width()) &&
                           r.height >= static_cast<float>(Engine::Screen::Height());
        // Copies above before the child is added to it, so a widget is not entered as its own
        // ancestor.
        if (rect && !layer) out.push_back({child, object.Name(), r, above});
        above.push_back(child);
        Collect(*child, out, above);
        // Takes the child off again, so that its next sibling does not inherit it.
        above.pop_back();
    }
}

// All on the screen, and no two meet unless one holds the other.
void ExpectApartAndOnScreen(const std::vector<Shown>& widgets, int width, int height) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Shown& w = widgets[i];
        EXPECT_GE(w.rect.x, 0.0f) << w.name;
        EXPECT_GE(w.rect.y, 0.0f) << w.name;
        EXPECT_LE(w.rect.x + w.rect.width, static_cast<float>(width)) << w.name;
        EXPECT_LE(w.rect.y + w.rect.height, static_cast<float>(height)) << w.name;
        // Starts at i + 1, so a pair is compared once and a widget is not compared with itself.
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const Shown& o = widgets[j];
            // Looks both ways, as either of the two may be the container. Two children of the same
            // button are not nested in each other and must keep apart. A null self matches
            // nothing, because the lists hold addresses of real objects.
            const bool nested = std::ranges::find(o.above, w.self) != o.above.end() ||
                                std::ranges::find(w.above, o.self) != w.above.end();
            if (!nested) {
                EXPECT_FALSE(Meet(w.rect, o.rect)) << w.name << " meets " << o.name;
            }
        }
    }
}

// The banner advertisement's strip at the bottom centre, which the display must leave free.
Engine::Rect Banner(const Engine::Canvas& canvas) {
    // The banner's size is in canvas units and the scale turns it into pixels. On a screen 1920 px
    // wide, a strip of 640 px starts at (1920 - 640) / 2 = 640.
    const float scale = canvas.ScaleFactor();
    const float w = Engine::BannerView::kWidth * scale, h = Engine::BannerView::kHeight * scale;
    return {(static_cast<float>(Engine::Screen::Width()) - w) * 0.5f, static_cast<float>(Engine::Screen::Height()) - h, w, h};
}

TEST_F(HudTest, NoTwoWidgetsMeetAndAllStayOnScreenAtEveryAspect) {
    // The clock and the gauge never show together; each is checked in the run that shows it.
    for (const GameType type : {GameType::TimeAttack, GameType::BombAttack, GameType::Multiplayer}) {
        // An earlier pass has marked the hint as told, and without this it would be missing from
        // the later ones.
        Engine::Prefs::DeleteKey(GameScene::KeysHintView::KEYS_HINT_SHOWN);  // each as a first run, with the hint
        BootHud(type);
        if (type == GameType::Multiplayer) Play(4.0f);  // the gap shows once the duel runs
        const Engine::Transform& canvas = *hud->GetTransform().Parent();
        for (const Engine::Transform* child : canvas.Children()) {
            if (child->GetSceneObject().Name() == "FPSCounter") child->GetSceneObject().SetActive(true);  // as F3 shows it
        }
        for (const auto& [width, height] : kAspects) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " at " << width << "x" << height);
            Engine::Screen::SetSize(width, height);
            app.RunFrame();  // the display follows the screen's turn in its next frame
            std::vector<Shown> widgets;
            Collect(canvas, widgets);
            // The rival's marker follows the rival over the picture, under every widget: no place of its own.
            std::erase_if(widgets, [](const Shown& w) {
                return w.name == "RivalMarker" || std::ranges::any_of(w.above, [](const Engine::Transform* t) {
                           return t->GetSceneObject().Name() == "RivalMarker";
                       });
            });
            // The banner is not in this canvas's tree, so it is added by hand. With a null self
            // and no ancestors it counts as nested in nothing and has to be clear of the widgets
            // on the display.
            widgets.push_back({nullptr, "banner", Banner(*canvas.GetSceneObject().GetComponent<Engine::Canvas>()), {}});
            std::vector<std::string> names;
            for (const Shown& w : widgets) names.push_back(w.name);
            // Without this list the test could pass because a widget was hidden or renamed, and so
            // had nothing to collide with.
            std::vector<const char*> expected = {"Score", "Distance", "Speed", "PauseButton", "HornButton", "NitroButton",
                                                 "JoystickView", "FPSCounter", "KeysHint",
                                                 type == GameType::BombAttack ? "BombGroup" : "TimeLeftGroup"};
            if (type == GameType::Multiplayer) {
                expected.push_back("DuelGap");
            } else {
                expected.push_back("CountDown");  // in the duel it has said GO! and gone
            }
            for (const char* name : expected) {
                EXPECT_NE(std::ranges::find(names, name), names.end()) << name << " is shown";
            }
            ExpectApartAndOnScreen(widgets, width, height);
        }
        // Back to the default size before the next type boots, so the runs do not depend on the
        // last aspect tried.
        Engine::Screen::Reset();
    }
}

// Relative luminance of an sRGB colour, as contrast ratios are reckoned for legibility.
float Luminance(glm::vec3 c) {
    // Undoes the display curve for each channel before they are weighted. The weights add up to 1,
    // so white gives 1 and black 0.
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    // The lighter of the two goes on top, so the order of the arguments does not matter. Equal
    // colours give 1, and black with white gives 1.05 / 0.05 = 21.
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// colour laid over what is behind it with its own opacity.
glm::vec3 Over(glm::vec4 colour, glm::vec3 behind) { return glm::vec3(colour) * colour.a + behind * (1.0f - colour.a); }

TEST_F(HudTest, PauseButtonsStandOutFromTheDimmedRunAndTheirCaptionsFromThem) {
    BootHud(GameType::OneWay);
    const glm::vec4 backdrop = pause->GetSceneObject().GetComponent<Engine::Image>()->color;
    for (const Engine::Button* button : {pause->_continueButton, pause->_restartButton, pause->_mainMenuButton, pause->_settingsButton}) {
        const Engine::SceneObject& face = button->GetSceneObject();
        SCOPED_TRACE(face.Name());
        const glm::vec4 faceColour = face.GetComponent<Engine::Image>()->color;
        const Engine::Text* caption = nullptr;
        for (const Engine::Transform* child : face.GetTransform().Children()) {
            // Takes the first child that carries a Text and passes over others, such as an icon.
            if (!caption) caption = child->GetSceneObject().GetComponent<Engine::Text>();
        }
        ASSERT_NE(caption, nullptr);
        // The worst runs behind the backdrop: a white sky and a black road.
        for (const glm::vec3 run : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            // The layers are mixed in the order they are drawn: the backdrop over the run, the
            // face over that, the caption last. A black backdrop with an alpha of 0.6 would leave
            // a white sky at 0.4.
            const glm::vec3 dimmed = Over(backdrop, run);
            const glm::vec3 shown = Over(faceColour, dimmed);
            EXPECT_GE(Contrast(shown, dimmed), 3.0f) << "the face against the dimmed run";
            EXPECT_GE(Contrast(Over(caption->color, shown), shown), 4.5f) << "the caption against its face";
        }
    }
}

// The banner advertisement sits on a canvas over the display's; the pause menu's backdrop must be
// drawn over it, as over the rest of the run, and the ad panel still over the pause menu.
TEST_F(HudTest, PauseDimsTheBannerWithTheRun) {
    BootHud(GameType::OneWay);
    // The run's banner, as the ads proxy shows it once the game has started its services.
    const auto shown = Engine::AdsClient::Instance().CreateBanner("banner-unit");
    shown->Show();
    shown->Load();
    Play(4.0f);
    // Makes sure there is a banner to cover; without it the checks on drawing order would mean
    // nothing.
    ASSERT_TRUE(Engine::AdsClient::Instance().BannerVisible());
    Click(*hud->_pauseButton);
    app.RunFrame();
    const Engine::Canvas* banner = nullptr;
    for (const Engine::Canvas* canvas : Engine::Canvas::Live()) {
        if (canvas->GetSceneObject().Name() == "AdBanner") banner = canvas;
    }
    ASSERT_NE(banner, nullptr);
    const Engine::Canvas* pauseCanvas = pause->GetSceneObject().GetTransform().Parent()->GetSceneObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(pauseCanvas, nullptr);
    std::vector<Engine::Canvas*> order;
    Engine::Canvas::DrawOrder(order);
    // The place in the drawing order, where a smaller number is drawn earlier and so lies
    // underneath.
    const auto at = [&](const Engine::Canvas* c) { return std::ranges::find(order, c) - order.begin(); };
    EXPECT_LT(at(banner), at(pauseCanvas)) << "the backdrop is drawn after the banner";
    EXPECT_GT(Engine::AdsClient::kPanelSortOrder, pauseCanvas->sortOrder) << "a shown ad still covers the pause menu";

    for (const auto& [width, height] : kAspects) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Engine::Screen::SetSize(width, height);
        app.RunFrame();
        const Engine::Rect strip = Banner(*banner);
        // Asks the event system what is on top at the middle of the strip. The answer must be the
        // pause object itself, which carries the backdrop's image, so the backdrop also takes
        // presses aimed at the banner.
        const Engine::EventSystem::Hit hit = Engine::EventSystem::Current().Raycast(strip.Center());
        EXPECT_EQ(hit.object, &pause->GetSceneObject()) << "the backdrop lies over the banner";
    }
    // Under the same parent the settings share the pause menu's canvas, and with it the place
    // above the banner.
    EXPECT_TRUE(pause->_settingsMenu->GetTransform().Parent() == pause->GetTransform().Parent())
        << "the settings open over the dimmed banner too";
}

TEST_F(HudTest, PauseMenuIsTitledAndItsButtonsKeepApartAtEveryAspect) {
    BootHud(GameType::OneWay);
    Play(4.0f);
    Click(*hud->_pauseButton);
    app.RunFrame();
    ASSERT_TRUE(pause->GetSceneObject().ActiveInHierarchy());
    const Engine::Text* title = nullptr;
    for (const Engine::Transform* child : pause->GetTransform().Children()) {
        if (child->GetSceneObject().Name() == "Title") title = child->GetSceneObject().GetComponent<Engine::Text>();
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "PAUSED");
    for (const auto& [width, height] : kAspects) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Engine::Screen::SetSize(width, height);
        app.RunFrame();
        std::vector<Shown> widgets;
        // Collect begins with the children of what it is given, so the pause object and its
        // backdrop are not listed.
        Collect(pause->GetTransform(), widgets);
        // One title, four buttons and four captions make nine. It is a lower bound, so further
        // widgets may be added, but they must pass the checks below too.
        EXPECT_GE(widgets.size(), 9u) << "the title, four buttons and their captions";
        ExpectApartAndOnScreen(widgets, width, height);
    }
}

// Includes the edges, so a part exactly as large as its button is still inside it.
bool Within(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(HudTest, ButtonIconsAndCaptionsStayInsideTheirButtonsAtEveryAspect) {
    BootHud(GameType::OneWay);
    const Engine::Behaviour* buttons[] = {hud->_pauseButton, hud->_hornButton, hud->_nitroButton};
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        Engine::Screen::SetSize(width, height);
        for (const Engine::Behaviour* button : buttons) {
            const Engine::SceneObject& face = button->GetSceneObject();
            SCOPED_TRACE(testing::Message() << width << "x" << height << " " << face.Name());
            const Engine::Rect outer = face.GetComponent<Engine::RectTransform>()->ScreenRect();
            const Engine::Image* icon = nullptr;
            std::vector<Engine::Rect> parts;
            for (const Engine::Transform* child : face.GetTransform().Children()) {
                const Engine::SceneObject& part = child->GetSceneObject();
                // Each direct child must have a rectangle of its own, as the lookup is
                // dereferenced directly.
                parts.push_back(part.GetComponent<Engine::RectTransform>()->ScreenRect());
                EXPECT_TRUE(Within(parts.back(), outer)) << part.Name();
                if (part.Name() == "Icon") icon = part.GetComponent<Engine::Image>();
            }
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->sprite.starts_with("icon/"));
            EXPECT_FALSE(icon->raycastTarget) << "the face takes the pointer";
            // A button with an icon alone has nothing to compare; with two parts, the icon and the
            // caption must not cover each other.
            if (parts.size() == 2) {
                EXPECT_FALSE(Overlap(parts[0], parts[1])) << "the caption sits under the icon";
            }
        }
    }
    EXPECT_EQ(hud->_hornButton->GetSceneObject().GetComponentInChildren<Engine::Text>()->GetText(), "HORN");
    EXPECT_EQ(hud->_nitroButton->GetSceneObject().GetComponentInChildren<Engine::Text>()->GetText(), "NITRO");
}

// The panel's buttons as they stand after the view has arranged them for which are shown.
TEST_F(HudTest, GameOverAdButtonsCarryThePlayMarkAndTheShownButtonsCloseRanks) {
    BootHud(GameType::OneWay);
    GameScene::GameOverMenuView& view = *data->gameOverMenuView;
    view.GetSceneObject().SetActive(true);
    // Null is a valid answer and the one wanted for the buttons that play no ad. The return type
    // is written out because the two returns, a pointer and nullptr, would not agree on one by
    // themselves.
    const auto adIcon = [](const Engine::Button& button) -> const Engine::Image* {
        for (const Engine::Transform* child : button.GetTransform().Children()) {
            if (child->GetSceneObject().Name() == "AdIcon") return child->GetSceneObject().GetComponent<Engine::Image>();
        }
        return nullptr;
    };
    for (const Engine::Button* button : {view._continue, view._claimX2}) {
        const Engine::Image* icon = adIcon(*button);
        ASSERT_NE(icon, nullptr) << button->GetSceneObject().Name();
        EXPECT_EQ(icon->sprite, "icon/play");
        const Engine::Rect face = button->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Rect mark = icon->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Within(mark, face));
        for (const Engine::Transform* child : button->GetTransform().Children()) {
            // The caption may touch the mark's edge, which Meet allows, but not run under it.
            if (child->GetSceneObject().Name() == "Label") {
                EXPECT_FALSE(Meet(mark, child->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect()))
                    << "the caption leaves the mark its room";
            }
        }
    }
    EXPECT_EQ(adIcon(*view._restart), nullptr) << "only what plays an ad says so";
    EXPECT_EQ(adIcon(*view._mainMenu), nullptr);

    struct Case {
        bool continues, bonus;
    };
    const float centre = static_cast<float>(Engine::Screen::Width()) * 0.5f;
    // Both buttons are set in each case, so nothing is carried over from the one before.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "continue " << c.continues << ", bonus " << c.bonus);
        view._continue->GetSceneObject().SetActive(c.continues);
        view._claimX2->GetSceneObject().SetActive(c.bonus);
        // Has to follow the SetActive calls, since it places the buttons by which of them are
        // shown.
        view.ArrangeButtons();
        std::vector<std::vector<Engine::Rect>> rows;
        std::vector<Engine::Rect> ads;
        // Gathered from left to right, which the row's extent below relies on when it takes the
        // left edge from the first button and the right edge from the last.
        for (const Engine::Button* b : {view._continue, view._claimX2}) {
            if (b->GetSceneObject().ActiveSelf()) ads.push_back(b->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect());
        }
        // With no ad button shown there is no first row, and the restart row becomes rows.front()
        // and must stand at the top itself.
        if (!ads.empty()) rows.push_back(ads);
        rows.push_back({view._restart->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect(),
                        view._mainMenu->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect()});
        // The first row shown stands where the ad row always did, just under the result.
        const float firstTop = view._buttonsTop * view.GetSceneObject().GetComponent<Engine::Canvas>()->ScaleFactor();
        EXPECT_NEAR(rows.front().front().y, firstTop, 0.5f);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // For a row of one button both edges come from that button, so it has to be centred
            // alone.
            const float left = rows[r].front().x, right = rows[r].back().x + rows[r].back().width;
            EXPECT_NEAR((left + right) * 0.5f, centre, 0.5f) << "row " << r << " is centred";
            for (const Engine::Rect& b : rows[r]) EXPECT_NEAR(b.y, rows[r].front().y, 0.01f) << "row " << r;
            if (rows[r].size() == 2) {
                EXPECT_FALSE(Meet(rows[r][0], rows[r][1]));
            }
            if (r > 0) {
                // Both bounds use the row above: if that starts at 400 px and is 80 px high, this
                // one must start after 480 px and before 560 px.
                const Engine::Rect& above = rows[r - 1].front();
                EXPECT_GT(rows[r].front().y, above.y + above.height) << "below the row above";
                EXPECT_LT(rows[r].front().y, above.y + 2.0f * above.height) << "with no empty row between";
            }
        }
    }
}

}
}
