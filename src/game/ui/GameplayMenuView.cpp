#include "game/ui/GameplayMenuView.h"

#include "common/SoundHelper.h"
#include "common/extensions/NumberFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/frame/GameActions.h"
#include "game/player/HoldButton.h"
#include "game/ui/PauseMenuView.h"

namespace Korvan::GameScene {

using Common::Extensions::NumberFormat;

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
