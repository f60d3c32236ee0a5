#include "game/ui/GameplayMenuView.h"

#include "common/SoundHelper.h"
#include "common/extensions/NumberFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/render/Camera.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/GameActions.h"
#include "game/player/HoldButton.h"
#include "game/ui/PauseMenuView.h"

#include <glm/exponential.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Korvan::GameScene {

using Common::Extensions::NumberFormat;

namespace {

constexpr glm::vec4 kGapAhead{0.62f, 1.0f, 0.62f, 1.0f};
constexpr glm::vec4 kGapBehind{1.0f, 0.66f, 0.56f, 1.0f};
constexpr float kMarkerMargin = 0.01f;  // of the screen, kept clear around the rival's marker

}

void GameplayMenuView::Awake() {
    if (_pauseButton) _pauseHandle = _pauseButton->onClick.Connect([this] { PauseClick(); });
    if (_hornButton) {
        _hornDownHandle = _hornButton->StartPress.Connect([this] { HornClick(true); });
        _hornUpHandle = _hornButton->EndPress.Connect([this] { HornClick(false); });
    }
    if (_nitroButton) {
        _nitroDownHandle = _nitroButton->StartPress.Connect([this] { NitroClick(true); });
        _nitroUpHandle = _nitroButton->EndPress.Connect([this] { NitroClick(false); });
    }
    if (_timeLeftGroup) _timeLeftGroup->SetActive(false);
    if (_bombGroup) _bombGroup->SetActive(false);
    if (_duelGap) _duelGap->GetSceneObject().SetActive(false);
    if (_rivalMarker) _rivalMarker->GetSceneObject().SetActive(false);
}

void GameplayMenuView::OnDestroy() { Unbind(); }

// A pause key still held from before (the press that closed the pause menu) is no new press; horn
// and nitro follow their keys as held, so a key already down when the display shows holds its button.
void GameplayMenuView::OnEnable() {
    GameActions::Get();  // makes the buttons read here
    _pauseKey = Engine::Input::GetButton(GameActions::kPauseButton);
    _hornKey = false;
    _nitroKey = false;
}

void GameplayMenuView::Update() {
    using Engine::Input;
    const auto follow = [](HoldButton* button, bool held, bool& was) {
        if (button && held != was) {
            if (!held) {
                button->ResetButton();
            } else if (!button->isPressed && CanPress(*button)) {
                button->OnPointerDown();
            }
        }
        was = held;
    };
    follow(_hornButton, Input::GetButton(GameActions::kHornButton), _hornKey);
    follow(_nitroButton, Input::GetButton(GameActions::kNitroButton), _nitroKey);
    const bool pauseKey = Input::GetButton(GameActions::kPauseButton);
    const bool pressed = pauseKey && !_pauseKey;
    _pauseKey = pauseKey;
    if (pressed && _pauseButton && CanPress(*_pauseButton)) PauseClick();
}

bool GameplayMenuView::CanPress(const Engine::Behaviour& widget) {
    const Engine::SceneObject& object = widget.GetSceneObject();
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!object.ActiveInHierarchy() || !rect) return false;
    const Engine::EventSystem::Hit hit = Engine::EventSystem::Current().Raycast(rect->ScreenRect().Center());
    return hit.handler == &object && hit.interactable;
}

// The widgets sit in the view's own canvas tree, whose objects are freed only after every
// OnDestroy of the tree has run, so they are still there to disconnect from.
void GameplayMenuView::Unbind() {
    if (_pauseButton) _pauseButton->onClick.Disconnect(_pauseHandle);
    if (_hornButton) {
        _hornButton->StartPress.Disconnect(_hornDownHandle);
        _hornButton->EndPress.Disconnect(_hornUpHandle);
    }
    if (_nitroButton) {
        _nitroButton->StartPress.Disconnect(_nitroDownHandle);
        _nitroButton->EndPress.Disconnect(_nitroUpHandle);
    }
}

void GameplayMenuView::SetWorld(Engine::World* world, Engine::Pool<Components::HornComponent>* hornPool,
                                Engine::Pool<Components::NitroComponent>* nitroPool) {
    _world = world;
    _hornComponentPool = hornPool;
    _nitroComponentPool = nitroPool;
}

void GameplayMenuView::Show() {
    GetSceneObject().SetActive(true);
    Common::SoundHelper::SoundOn();
}

void GameplayMenuView::Show(Engine::Text* label, ShownNumber& shown, float value, int decimals,
                            std::string_view suffix) {
    if (!label) return;
    const std::optional<long long> units = NumberFormat::Units(value, decimals);
    if (units && shown.label == label && shown.units == *units) return;
    NumberFormat::Buffer buffer;
    label->SetText(NumberFormat::Fixed(value, decimals, buffer, suffix));
    shown = {units ? label : nullptr, units.value_or(0)};
}

void GameplayMenuView::UpdateValues(float score, float distance, float speed) {
    Show(_score, _shownScore, score, 0);
    Show(_distance, _shownDistance, distance, 2, _distanceSuffix);
    // The car's forward speed goes below zero only while a crash pushes it back: it shows as standing.
    Show(_speed, _shownSpeed, speed < 0.0f ? 0.0f : speed, 0, _speedSuffix);
}

void GameplayMenuView::UpdateTimeLeft(float value) {
    if (_timeLeftGroup && !_timeLeftGroup->ActiveSelf()) _timeLeftGroup->SetActive(true);
    Show(_timeLeft, _shownTimeLeft, value, 0);
}

void GameplayMenuView::UpdateBomb(float value) {
    if (_bombGroup && !_bombGroup->ActiveSelf()) _bombGroup->SetActive(true);
    if (_bomb) _bomb->SetValue(value);
}

void GameplayMenuView::UpdateDuelGap(float metres) {
    if (!_duelGap) return;
    Engine::SceneObject& object = _duelGap->GetSceneObject();
    if (!object.ActiveSelf()) object.SetActive(true);
    const bool ahead = metres > 0.0f;
    const float gap = std::fabs(metres);
    const std::optional<long long> units = NumberFormat::Units(gap, 0);
    if (units && _shownGap.label == _duelGap && _shownGap.units == *units && _gapShownAhead == ahead) return;
    // The format's "{0}" takes the metres; a format without one gets them in front.
    const std::string_view format = ahead ? _gapAhead : _gapBehind;
    const std::size_t at = format.find("{0}");
    const std::string_view before = at == std::string_view::npos ? std::string_view{} : format.substr(0, at);
    const std::string_view after = at == std::string_view::npos ? format : format.substr(at + 3);
    NumberFormat::Buffer digits;
    const std::string_view number = NumberFormat::Fixed(gap, 0, digits);
    std::array<char, 160> line;
    std::size_t length = 0;
    for (const std::string_view part : {before, number, at == std::string_view::npos ? std::string_view(" ") : std::string_view{}, after}) {
        const std::size_t n = std::min(part.size(), line.size() - length);
        if (n == 0) continue;  // an empty view's data may be null, which memcpy must not get
        std::memcpy(line.data() + length, part.data(), n);
        length += n;
    }
    _duelGap->SetText(std::string_view(line.data(), length));
    _duelGap->color = ahead ? kGapAhead : kGapBehind;
    _shownGap = {units ? _duelGap : nullptr, units.value_or(0)};
    _gapShownAhead = ahead;
}

void GameplayMenuView::UpdateRivalMarker(glm::vec3 world, const Engine::Camera* camera) {
    if (!_rivalMarker) return;
    Engine::SceneObject& marker = _rivalMarker->GetSceneObject();
    glm::vec3 at{0.0f};
    bool visible = false;
    if (camera && Engine::Screen::Height() > 0) {
        const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
        at = camera->WorldToViewportPoint(world, aspect);
        // Behind the camera the projection mirrors: a rival there has no place on the screen.
        visible = at.z > camera->nearClipPlane && std::isfinite(at.x) && std::isfinite(at.y);
    }
    if (marker.ActiveSelf() != visible) marker.SetActive(visible);
    if (!visible) return;
    // The marker's pivot is its lower tip; viewport y runs up, the canvas's down. Kept whole on the
    // screen, so a rival beside the view still shows on its side.
    if (!_markerCanvas) _markerCanvas = _rivalMarker->RootCanvas();
    const Engine::Canvas* canvas = _markerCanvas;
    const glm::vec2 screen{static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    const glm::vec2 size = _rivalMarker->sizeDelta * (canvas ? canvas->ScaleFactor() : 1.0f) / screen;
    const float side = std::min(0.5f, 0.5f * size.x + kMarkerMargin);
    const float top = std::min(1.0f, size.y + kMarkerMargin);
    const glm::vec2 anchor{std::clamp(at.x, side, 1.0f - side), std::clamp(1.0f - at.y, top, std::max(top, 1.0f - kMarkerMargin))};
    _rivalMarker->anchorMin = anchor;
    _rivalMarker->anchorMax = anchor;
}

void GameplayMenuView::SetRivalPaint(glm::vec4 paint) {
    // The display's colours are as shown; the material's are linear.
    if (_rivalMarkerFill) _rivalMarkerFill->color = {glm::pow(glm::vec3(paint), glm::vec3(1.0f / 2.2f)), 1.0f};
}

void GameplayMenuView::PauseClick() {
    if (_joystick) _joystick->Release();
    if (_hornButton) _hornButton->ResetButton();
    if (_nitroButton) _nitroButton->ResetButton();
    GetSceneObject().SetActive(false);
    if (_pauseMenu) _pauseMenu->Show();
}

void GameplayMenuView::HornClick(bool click) {
    if (Engine::CarController* car = Engine::CarController::ActivePlayerVehicle()) car->SetHighBeams(true);
    if (click) {
        if (_world && _hornComponentPool) {
            // A second finger on a held button: one marker per button, so the first release clears it.
            if (hornEntity != kNoEntity) _hornComponentPool->Del(hornEntity);
            hornEntity = _world->NewEntity();
            _hornComponentPool->Add(hornEntity);
        }
        if (_hornClip) _hornClip->Play();
    } else {
        // Forgotten once released: ids are reused, and a stray second release must not take the
        // marker of an entity made since.
        if (_hornComponentPool && hornEntity != kNoEntity) _hornComponentPool->Del(hornEntity);
        hornEntity = kNoEntity;
        if (_hornClip) _hornClip->Stop();
    }
}

void GameplayMenuView::NitroClick(bool click) {
    if (click) {
        if (_world && _nitroComponentPool) {
            if (nitroEntity != kNoEntity) _nitroComponentPool->Del(nitroEntity);
            nitroEntity = _world->NewEntity();
            _nitroComponentPool->Add(nitroEntity);
        }
    } else {
        if (_nitroComponentPool && nitroEntity != kNoEntity) _nitroComponentPool->Del(nitroEntity);
        nitroEntity = kNoEntity;
    }
}

void GameplayMenuView::Inspect(Engine::Readout& out) const {
    out.Add("wired", _world != nullptr);
}

}
