#pragma once
#include "common/MenuViewBase.h"
#include "common/stores/Quality.h"
#include "engine/core/Signal.h"
#include "engine/scene/BehaviourOf.h"

namespace Korvan::Engine {
class Button;
class Toggle;
}

namespace Korvan::Common {

// Sound on or off and one of three graphics qualities, written into the settings record. Opened
// from the main menu and from the pause menu; its close button hides it, and the opener returns
// through Close. The sound setting takes effect at the sound switch's next SoundOn.
class SettingsMenu final : public Engine::BehaviourOf<SettingsMenu, MenuViewBase> {
public:
    using Quality = Stores::Impls::Quality;

    Engine::Button* _closeButton = nullptr;
    Engine::Toggle* _soundToggle = nullptr;
    Engine::Toggle* _lowGraphic = nullptr;
    Engine::Toggle* _mediumGraphic = nullptr;
    Engine::Toggle* _highGraphic = nullptr;

    void UpdateToggleValue(Quality value);
    void UpdateQualitySetting(Quality quality, bool value);

    // A copy has the widgets but no listeners.
    static void Fields(auto& field) {
        field(&Self::_closeButton);
        field(&Self::_soundToggle);
        field(&Self::_lowGraphic);
        field(&Self::_mediumGraphic);
        field(&Self::_highGraphic);
    }
    void Awake() override;
    void OnDestroy() override;
    void Inspect(Engine::Readout& out) const override;

private:
    void UnbindQuality();

    Engine::Signal<>::Handle _closeHandle = 0;
    Engine::Signal<bool>::Handle _soundHandle = 0;
    Engine::Signal<bool>::Handle _qualityHandles[3] = {};
};

}
