/*
 * Connects the settings widgets to the stored game settings. The three quality toggles act as a
 * one-of-three choice: a toggle switched on stores its quality, and after any change
 * UpdateToggleValue disconnects all three, sets them from the stored quality and connects them
 * again. The handles are kept so that OnDestroy can disconnect the listeners.
 */
#include "common/SettingsMenu.h"

#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Korvan::Common {

namespace {
Stores::Impls::GameSettings& Settings() { return Stores::Storage::Instance().GameSettings(); }
}

void SettingsMenu::Awake() {
    if (_closeButton) _closeHandle = _closeButton->onClick.Connect([this] { Hide(); });
    if (_soundToggle) {
        // Set before it is bound, so that showing the stored value stores nothing.
        _soundToggle->SetIsOn(Settings().SoundEnabled());
        _soundHandle = _soundToggle->onValueChanged.Connect([](bool on) { Settings().SetSoundEnabled(on); });
    }
    UpdateToggleValue(Settings().GraphicsQuality());
}

void SettingsMenu::UnbindQuality() {
    Engine::Toggle* toggles[] = {_lowGraphic, _mediumGraphic, _highGraphic};
    for (int i = 0; i < 3; ++i) {
        // A handle of 0 marks a toggle with no connection, so this can run before the first
        // binding and more than once.
        if (toggles[i] && _qualityHandles[i] != 0) toggles[i]->onValueChanged.Disconnect(_qualityHandles[i]);
        _qualityHandles[i] = 0;
    }
}

void SettingsMenu::UpdateToggleValue(Quality value) {
    // The listeners must be off while the toggles are set, or each SetIsOn that changes one could
    // lead back here through UpdateQualitySetting.
    UnbindQuality();
    Engine::Toggle* toggles[] = {_lowGraphic, _mediumGraphic, _highGraphic};
    for (Engine::Toggle* toggle : toggles) {
        if (toggle) toggle->SetIsOn(false);
    }
    const int index = static_cast<int>(value);
    // A value outside 0 to 2 leaves all three toggles off.
    if (index >= 0 && index < 3 && toggles[index]) toggles[index]->SetIsOn(true);
    for (int i = 0; i < 3; ++i) {
        if (!toggles[i]) continue;
        // The array order must match the Quality values: the toggle at index 1, _mediumGraphic,
        // stores the quality whose value is 1.
        const auto quality = static_cast<Quality>(i);
        _qualityHandles[i] = toggles[i]->onValueChanged.Connect([this, quality](bool on) { UpdateQualitySetting(quality, on); });
    }
}

void SettingsMenu::UpdateQualitySetting(Quality quality, bool value) {
    // A click on the toggle that is on switches it off: the setting stays, and so must its toggle,
    // or no quality would show as chosen.
    if (value) Settings().SetGraphicsQuality(quality);
    UpdateToggleValue(Settings().GraphicsQuality());
}

void SettingsMenu::OnDestroy() {
    if (_closeButton) _closeButton->onClick.Disconnect(_closeHandle);
    if (_soundToggle) _soundToggle->onValueChanged.Disconnect(_soundHandle);
    UnbindQuality();
}

void SettingsMenu::Inspect(Engine::Readout& out) const {
    out.Add("visible", GetSceneObject().ActiveInHierarchy());
    out.Add("sound", _soundToggle && _soundToggle->IsOn());
}

}
