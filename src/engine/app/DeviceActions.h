#pragma once
#include "engine/app/DeviceKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// The inputs that hold one action: any of its keys, controller buttons or axes.
struct DeviceBinding {
    struct Axis {
        PadAxis axis;
        float threshold;  // held at or beyond it: above a positive threshold, below a negative one
    };
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
    std::vector<Axis> axes;
};

// The actions the devices can take. The engine's own come first (its panels and window use them);
// the game registers its own (nitro, the horn...) and keeps the ids it is given.
class DeviceActions final {
public:
    static constexpr int kMaxActions = 32;

    struct Entry {
        std::string name;
        DeviceBinding binding;
        std::string inputButton;  // the Input button the action holds (InputFeed), or empty
    };

    // Adds an action, or gives the one of that name its new binding: the same name keeps its id.
    // inputButton, when given, is made an Input button that the action holds.
    // Registering is for start-up, never for the frame; throws std::length_error past kMaxActions.
    static DeviceAction Register(std::string_view name, DeviceBinding binding, std::string_view inputButton = {});
    static int Count();
    // The entry of an id from Register or of the engine's own; nullptr for anything else.
    static const Entry* Get(DeviceAction action);

private:
    static std::vector<Entry>& Entries();
};

}
