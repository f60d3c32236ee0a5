#include "content/SettingsContent.h"

#include "common/SettingsMenu.h"
#include "content/MenuWidgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Korvan::Content {

using namespace Engine;
using W = MenuWidgets;

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBox{640.0f, 440.0f};
constexpr glm::vec2 kQualitySize{190.0f, 70.0f};
constexpr float kQualityStep = 210.0f;
}

Common::SettingsMenu& SettingsContent::Build(Transform& parent) {
    RectTransform& page = W::Page("SettingsMenu", parent, true);
    Common::SettingsMenu& menu = page.GetSceneObject().AddComponent<Common::SettingsMenu>();
    RectTransform& box = W::Widget("Box", page.GetTransform(), kCentre, kBox);
    box.GetSceneObject().AddComponent<Image>().color = W::kPanel;
    Transform& inside = box.GetTransform();

    W::Label("Title", inside, {0.5f, 0.0f}, {kBox.x - 40.0f, 70.0f}, {0.0f, 20.0f}, 44).SetText(W::Caption("Settings"));
    menu._soundToggle = &W::Switch("SoundToggle", inside, {0.5f, 0.0f}, {400.0f, 70.0f}, {0.0f, 110.0f}, W::Caption("Sound"));
    W::Label("QualityTitle", inside, {0.5f, 0.0f}, {kBox.x - 40.0f, 40.0f}, {0.0f, 200.0f}, 28).SetText(W::Caption("Quality"));
    menu._lowGraphic = &W::Switch("LowGraphic", inside, {0.5f, 0.0f}, kQualitySize, {-kQualityStep, 250.0f}, W::Caption("Low"));
    menu._mediumGraphic = &W::Switch("MediumGraphic", inside, {0.5f, 0.0f}, kQualitySize, {0.0f, 250.0f}, W::Caption("Middle"));
    menu._highGraphic = &W::Switch("HighGraphic", inside, {0.5f, 0.0f}, kQualitySize, {kQualityStep, 250.0f}, W::Caption("High"));
    menu._closeButton = &W::Button("CloseButton", inside, {0.5f, 1.0f}, {300.0f, 70.0f}, {0.0f, -24.0f}, W::Caption("Close"), 32);
    // Esc, or the controller's B, closes it as its own button does.
    menu._closeButton->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return menu;
}

}
