#include "common/CarUpgradeItemView.h"

#include "engine/scene/ObjectRemap.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace Korvan::Common {

CarUpgradeItemView::CarUpgradeItemView(const CarUpgradeItemView& other)
    : BehaviourOf(other),
      _upgrade(other._upgrade),
      _price(other._price),
      _currentLevel(other._currentLevel),
      _nextLevel(other._nextLevel),
      _nextLevelGroup(other._nextLevelGroup),
      _maxProgress(other._maxProgress),
      _levelProgress(other._levelProgress) {}

void CarUpgradeItemView::Awake() {
    if (_upgrade) _upgradeHandle = _upgrade->onClick.Connect([this] { UpgradeValue.Emit(_priceAction); });
}

void CarUpgradeItemView::OnDestroy() {
    if (_upgrade) _upgrade->onClick.Disconnect(_upgradeHandle);
}

void CarUpgradeItemView::UpdateValues(std::int32_t level, std::uint32_t price, bool maxLevel) {
    const std::string current = std::to_string(level);
    for (Engine::Text* label : _currentLevel) {
        if (label) label->SetText(current);
    }
    if (_nextLevel) _nextLevel->SetText(std::to_string(level + 1));
    if (_nextLevelGroup) _nextLevelGroup->SetActive(!maxLevel);
    if (_upgrade) _upgrade->GetSceneObject().SetActive(!maxLevel);
    if (_price) _price->SetText(price == 0 ? std::string("FREE") : std::to_string(price));
    _priceAction = price;
}

void CarUpgradeItemView::UpdateProgress(float currentProgress, float maxProgress) {
    if (_maxProgress) _maxProgress->SetValueWithoutNotify(maxProgress);
    if (_levelProgress) _levelProgress->SetValueWithoutNotify(currentProgress);
}

void CarUpgradeItemView::RemapReferences(const Engine::ObjectRemap& remap) {
    remap.Remap(_upgrade);
    remap.Remap(_price);
    for (Engine::Text*& label : _currentLevel) remap.Remap(label);
    remap.Remap(_nextLevel);
    remap.Remap(_nextLevelGroup);
    remap.Remap(_maxProgress);
    remap.Remap(_levelProgress);
}

void CarUpgradeItemView::Inspect(Engine::Readout& out) const {
    out.Add("level", _currentLevel.empty() || !_currentLevel.front() ? std::string() : _currentLevel.front()->GetText());
    out.Add("price", _price ? _price->GetText() : std::string());
    out.Add("priceAction", static_cast<double>(_priceAction));
    out.Add("upgradable", _upgrade && _upgrade->GetSceneObject().ActiveSelf());
}

}
