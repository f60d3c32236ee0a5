#include "engine/app/InputFeed.h"

#include "engine/app/DeviceInput.h"
#include "engine/input/Input.h"

#include <string_view>

namespace Korvan::Engine {

void InputFeed::Feed(const DeviceInput& devices) {
    const float horizontal = devices.Horizontal();
    const float vertical = devices.Vertical();
    if (horizontal != horizontal_) Input::SetAxis(Input::kHorizontal, horizontal);
    if (vertical != vertical_) Input::SetAxis(Input::kVertical, vertical);
    horizontal_ = horizontal;
    vertical_ = vertical;
    const auto button = [](std::string_view name, bool held, bool& fed) {
        if (held != fed) Input::SetButton(name, held);
        fed = held;
    };
    button(Input::kHorn, devices.Held(DeviceAction::Horn), horn_);
    button(Input::kNitro, devices.Held(DeviceAction::Nitro), nitro_);
    button(Input::kPause, devices.Held(DeviceAction::Pause), pause_);
}

}
