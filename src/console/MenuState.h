#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Console {

// The console's `menu` section: the menu scene as the player sees it, or null outside it.
class MenuState final {
public:
    static void Section(nlohmann::ordered_json& section);
};

}
