/*
 * Lays out the settings panel and wires it to its SettingsMenu component. Build makes the page,
 * adds the component to the page's own object, then creates the widgets as children of that page
 * and stores pointers to the sound switch, the three quality switches and the close button in the
 * component. The caller gets that component back.
 */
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
constexpr glm::vec2 kBox{640.0f, 440.0f};
constexpr glm::vec2 kQualitySize{190.0f, 70.0f};
// Centre to centre: switches 190 wide leave gaps of 20, and the row of three spans 610 of the
// box's 640.
constexpr float kQualityStep = 210.0f;
}

Common::SettingsMenu& SettingsContent::Build(Transform& parent) {
    RectTransform& page = W::Page("SettingsMenu", parent, true);
    Common::SettingsMenu& menu = page.GetSceneObject().AddComponent<Common::SettingsMenu>();
    // The widgets sit on the page itself (their paths are SettingsMenu/...), over a box behind them.
    Transform& inside = page.GetTransform();
    W::Widget("Box", inside, W::kCentre, kBox).GetSceneObject().AddComponent<Image>().color = W::kPanel;
    // Offsets are measured from the box's centre, so its upper edge is at -220. The title lands at
    // -165, the sound switch at -75, the quality row at 65 and the close button at 161.
    const float top = -kBox.y * 0.5f;
    W::Label("Title", inside, W::kCentre, {kBox.x - 40.0f, 70.0f}, {0.0f, top + 55.0f}, 44).SetText(W::Caption("Settings"));
    menu._soundToggle = &W::Switch("SoundToggle", inside, W::kCentre, {400.0f, 70.0f}, {0.0f, top + 145.0f}, W::Caption("Sound"));
    W::Label("QualityTitle", inside, W::kCentre, {kBox.x - 40.0f, 40.0f}, {0.0f, top + 220.0f}, 28).SetText(W::Caption("Quality"));
    const float row = top + 285.0f;
    menu._lowGraphic = &W::Switch("LowGraphic", inside, W::kCentre, kQualitySize, {-kQualityStep, row}, W::Caption("Low"));
    menu._mediumGraphic = &W::Switch("MediumGraphic", inside, W::kCentre, kQualitySize, {0.0f, row}, W::Caption("Middle"));
    menu._highGraphic = &W::Switch("HighGraphic", inside, W::kCentre, kQualitySize, {kQualityStep, row}, W::Caption("High"));
    menu._closeButton = &W::Button("CloseButton", inside, W::kCentre, {300.0f, 70.0f}, {0.0f, -top - 59.0f}, W::Caption("Close"), 32);
    // Esc, or the controller's B, closes it as its own button does.
    menu._closeButton->GetSceneObject().AddComponent<ActionShortcut>(DeviceAction::Cancel);
    return menu;
}

}
