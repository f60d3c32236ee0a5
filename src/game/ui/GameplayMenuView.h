#pragma once
#include "engine/core/Signal.h"
#include "engine/ecs/Pool.h"
#include "engine/scene/BehaviourOf.h"
#include "game/frame/components/HornComponent.h"
#include "game/frame/components/NitroComponent.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Korvan::Engine {
class AudioSource;
class Button;
class Camera;
class Canvas;
class Image;
class RectTransform;
class OnScreenJoystick;
class SceneObject;
class Slider;
class Text;
class World;
}

namespace Korvan::GameScene {

class HoldButton;
class PauseMenuView;

// The heads-up display: score, distance, speed, the time left and the bomb gauge of the game
// types that have them, and the pause, horn and nitro buttons. The horn and nitro buttons become
// marker entities in the world while they are held.
class GameplayMenuView final : public Engine::BehaviourOf<GameplayMenuView> {
public:
    static constexpr std::int32_t kNoEntity = std::numeric_limits<std::int32_t>::min();

    // A copy has the widgets but no listeners, world or presses.
    static void Fields(auto& field) {
        field(&Self::_pauseMenu);
        field(&Self::_pauseButton);
        field(&Self::_joystick);
        field(&Self::_hornButton);
        field(&Self::_nitroButton);
        field(&Self::_score);
        field(&Self::_speed);
        field(&Self::_distance);
        field(&Self::_distanceSuffix);
        field(&Self::_speedSuffix);
        field(&Self::_timeLeftGroup);
        field(&Self::_timeLeft);
        field(&Self::_bombGroup);
        field(&Self::_bomb);
        field(&Self::_hornClip);
        field(&Self::_duelGap);
        field(&Self::_gapAhead);
        field(&Self::_gapBehind);
        field(&Self::_rivalMarker);
        field(&Self::_rivalMarkerFill);
        field.Shown(&Self::hornEntity, "hornEntity");
        field.Shown(&Self::nitroEntity, "nitroEntity");
    }

    void Show();
    void UpdateValues(float score, float distance, float speed);
    void UpdateTimeLeft(float value);
    void UpdateBomb(float value);
    // The duel: how far the player leads the rival along the road (m, negative behind; level is
    // behind, as a level finish loses), and a marker over the rival at world (m) as camera sees it.
    void UpdateDuelGap(float metres);
    void UpdateRivalMarker(glm::vec3 world, const Engine::Camera* camera);
    // The marker in the rival's paint (linear RGBA, as its material has it).
    void SetRivalPaint(glm::vec4 paint);
    void PauseClick();
    void HornClick(bool click);
    void NitroClick(bool click);

    // Whether a finger on widget's centre would reach it now: shown, interactable and not covered
    // by another panel (the game-over screen, an advertisement). Keys press only such widgets.
    static bool CanPress(const Engine::Behaviour& widget);

    // Set by GameplayMenuInitSystem.
    void SetWorld(Engine::World* world, Engine::Pool<Components::HornComponent>* hornPool,
                  Engine::Pool<Components::NitroComponent>* nitroPool);

    void Awake() override;
    void OnEnable() override;
    // The keys and controller buttons: pause, and horn and nitro held as their buttons are.
    void Update() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

    // Scene content, set by the scene's build.
    PauseMenuView* _pauseMenu = nullptr;
    Engine::Button* _pauseButton = nullptr;
    Engine::OnScreenJoystick* _joystick = nullptr;
    HoldButton* _hornButton = nullptr;
    HoldButton* _nitroButton = nullptr;
    Engine::Text* _score = nullptr;
    Engine::Text* _speed = nullptr;
    Engine::Text* _distance = nullptr;
    // After the numbers, in the player's language.
    std::string _distanceSuffix = " km";
    std::string _speedSuffix = " km/h";
    Engine::SceneObject* _timeLeftGroup = nullptr;
    Engine::Text* _timeLeft = nullptr;
    Engine::SceneObject* _bombGroup = nullptr;
    Engine::Slider* _bomb = nullptr;
    Engine::AudioSource* _hornClip = nullptr;
    // The duel's gap, from the player's formats ("{0} m AHEAD"), and the rival's marker.
    Engine::Text* _duelGap = nullptr;
    std::string _gapAhead = "{0} m AHEAD";
    std::string _gapBehind = "{0} m BEHIND";
    Engine::RectTransform* _rivalMarker = nullptr;
    Engine::Image* _rivalMarkerFill = nullptr;

    std::int32_t hornEntity = kNoEntity;
    std::int32_t nitroEntity = kNoEntity;

private:
    // What a number label shows now, as NumberFormat::Units counts it: most frames a value moves
    // less than its last digit, and the label keeps its text without a new one being made.
    struct ShownNumber {
        const Engine::Text* label = nullptr;
        long long units = 0;
    };
    static void Show(Engine::Text* label, ShownNumber& shown, float value, int decimals, std::string_view suffix = {});

    void Unbind();

    Engine::World* _world = nullptr;
    Engine::Pool<Components::HornComponent>* _hornComponentPool = nullptr;
    Engine::Pool<Components::NitroComponent>* _nitroComponentPool = nullptr;

    bool _pauseKey = false;  // held at the last look, so that one press pauses once
    bool _hornKey = false;
    bool _nitroKey = false;
    ShownNumber _shownScore, _shownDistance, _shownSpeed, _shownTimeLeft, _shownGap;
    bool _gapShownAhead = false;
    // The marker's canvas, looked up at its first placing: the marker stays on it for good.
    const Engine::Canvas* _markerCanvas = nullptr;
    Engine::Signal<>::Handle _pauseHandle = 0;
    Engine::Signal<>::Handle _hornDownHandle = 0;
    Engine::Signal<>::Handle _hornUpHandle = 0;
    Engine::Signal<>::Handle _nitroDownHandle = 0;
    Engine::Signal<>::Handle _nitroUpHandle = 0;
};

}
