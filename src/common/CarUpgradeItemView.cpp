/*
 * Turns the numbers a panel hands in into one row's labels, bars and button, and turns a press
 * into UpgradeValue carrying the price last given to UpdateValues. Each widget is optional and is
 * tested before use.
 */
#include "common/CarUpgradeItemView.h"

#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace Korvan::Common {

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
    // Written even at the maximum level, where it is one past the last level; hiding the group
    // below covers that case.
    if (_nextLevel) _nextLevel->SetText(std::to_string(level + 1));
    if (_nextLevelGroup) _nextLevelGroup->SetActive(!maxLevel);
    if (_upgrade) _upgrade->GetSceneObject().SetActive(!maxLevel);
    if (_price) _price->SetText(price == 0 ? std::string("FREE") : std::to_string(price));
    // Kept as a number because a press sends this, not the label: FREE on screen goes out as 0.
    _priceAction = price;
}

void CarUpgradeItemView::UpdateProgress(float currentProgress, float maxProgress) {
    if (_maxProgress) _maxProgress->SetValueWithoutNotify(maxProgress);
    if (_levelProgress) _levelProgress->SetValueWithoutNotify(currentProgress);
}

void CarUpgradeItemView::Inspect(Engine::Readout& out) const {
    out.Add("level", _currentLevel.empty() || !_currentLevel.front() ? std::string() : _currentLevel.front()->GetText());
    out.Add("price", _price ? _price->GetText() : std::string());
    out.Add("upgradable", _upgrade && _upgrade->GetSceneObject().ActiveSelf());
}

}
