#pragma once

namespace Korvan::Common {
class SettingsMenu;
}

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Content {

// The settings panel "SettingsMenu", the same in the menu and in the pause menu: the sound switch,
// the three quality switches and the close button, centred on a backdrop that fills its parent.
// Built hidden.
class SettingsContent final {
public:
    static Common::SettingsMenu& Build(Engine::Transform& parent);
};

}
