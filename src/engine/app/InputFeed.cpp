#include "engine/app/InputFeed.h"

#include "engine/app/DeviceInput.h"
#include "engine/input/Input.h"

#include <string>

namespace Korvan::Engine {

void InputFeed::Feed(const DeviceInput& devices) {
    const float horizontal = devices.Horizontal();
    const float vertical = devices.Vertical();
    if (horizontal != horizontal_) Input::SetAxis(Input::kHorizontal, horizontal);
    if (vertical != vertical_) Input::SetAxis(Input::kVertical, vertical);
    horizontal_ = horizontal;
    vertical_ = vertical;
    const int count = DeviceActions::Count();
    for (int i = 0; i < count; ++i) {
        const auto action = static_cast<DeviceAction>(i);
        const std::string& button = DeviceActions::Get(action)->inputButton;
        if (button.empty()) continue;
        const bool held = devices.Held(action);
        if (held != fed_[static_cast<std::size_t>(i)]) Input::SetButton(button, held);
        fed_[static_cast<std::size_t>(i)] = held;
    }
}

}
