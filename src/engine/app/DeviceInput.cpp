/*
 * Turns raw device changes into what a game reads each frame: two driving axes, held and pressed
 * actions, and an ordered list of pointer events. A setter reports the change to the sink through
 * Note, then updates the raw state; key and controller changes also run Refresh, which works out
 * the actions from their bindings in DeviceActions. BeginFrame has to run before a frame's changes
 * arrive, because it clears the presses and pointer events gathered so far. Apply sends a recorded
 * event back through the same setters, so a replay passes the same checks.
 */
#include "engine/app/DeviceInput.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace Korvan::Engine {

namespace {

// With a dead zone of 0.15, a deflection of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5, so the
// output grows smoothly from 0 instead of jumping at the edge. The sign is put back at the end.
float DeadZoned(float value) {
    const float magnitude = std::fabs(value);
    if (!(magnitude > DeviceInput::kStickDeadZone)) return 0.0f;  // also catches NaN
    // Rescaled so that the edge of the dead zone is 0 and full deflection stays 1.
    const float scaled = (std::min(magnitude, 1.0f) - DeviceInput::kStickDeadZone) / (1.0f - DeviceInput::kStickDeadZone);
    return std::copysign(scaled, value);
}

// Compares by size but returns the signed value. On a tie the first argument wins, so a key at -1
// beats an opposite input at 1.
float Larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// The console's and the tests' names for keys, buttons and axes.
template <class T, std::size_t N>
bool FindNamed(const std::pair<std::string_view, T> (&names)[N], std::string_view name, T& out) {
    // Names match exactly, case included; without a match, out keeps its old value.
    for (const auto& [text, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// AddPointer and Apply cast between the two enumerations, so their values have to agree.
static_assert(static_cast<int>(DeviceEvent::Phase::Down) == static_cast<int>(PointerInput::Phase::Down) &&
              static_cast<int>(DeviceEvent::Phase::Move) == static_cast<int>(PointerInput::Phase::Move) &&
              static_cast<int>(DeviceEvent::Phase::Up) == static_cast<int>(PointerInput::Phase::Up));

}

// Actions registered before this object exists count as known, so their first press is reported as
// a press.
DeviceInput::DeviceInput() : knownActions_(std::min(DeviceActions::Count(), kActions)) {
    pointerInputs_.reserve(kMaxPointerInputs);
    pointerAt_.fill(glm::vec2(-1.0f));
}

void DeviceInput::MouseLeft() {
    Note({.kind = DeviceEvent::Kind::MouseLeft});
    // During a drag the last position stays, so that a later ReleaseAll can put the release there.
    if (!pointerDown_[0]) pointerAt_[0] = glm::vec2(-1.0f);
}

bool DeviceInput::ParseKey(std::string_view name, Key& out) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down}, {"a", Key::A},
        {"d", Key::D},       {"w", Key::W},         {"s", Key::S},           {"space", Key::Space}, {"h", Key::H},
        {"escape", Key::Escape}, {"p", Key::P},     {"enter", Key::Enter},   {"f3", Key::F3},     {"f11", Key::F11},
        {"f12", Key::F12},
    };
    return FindNamed(kNames, name, out);
}

bool DeviceInput::ParsePadButton(std::string_view name, PadButton& out) {
    static constexpr std::pair<std::string_view, PadButton> kNames[] = {
        {"a", PadButton::A},          {"b", PadButton::B},           {"x", PadButton::X},
        {"y", PadButton::Y},          {"start", PadButton::Start},   {"back", PadButton::Back},
        {"dpad-left", PadButton::DPadLeft}, {"dpad-right", PadButton::DPadRight}, {"dpad-up", PadButton::DPadUp},
        {"dpad-down", PadButton::DPadDown},
    };
    return FindNamed(kNames, name, out);
}

bool DeviceInput::ParsePadAxis(std::string_view name, PadAxis& out) {
    static constexpr std::pair<std::string_view, PadAxis> kNames[] = {
        {"left-x", PadAxis::LeftX}, {"left-y", PadAxis::LeftY}, {"trigger-left", PadAxis::TriggerLeft},
        {"trigger-right", PadAxis::TriggerRight},
    };
    return FindNamed(kNames, name, out);
}

void DeviceInput::BeginFrame() {
    // held_ is left alone: Refresh compares against it, and clearing it would make a key that
    // stays down look newly pressed at the next change.
    pressed_.fill(false);
    pointerInputs_.clear();
    // A key held since before the game registered its action (a script's first line) is down.
    if (knownActions_ < std::min(DeviceActions::Count(), kActions)) Refresh(false);
}

void DeviceInput::SetKey(Key key, bool down) {
    // Checked before Note, so the sink is not told of a key that has no slot in the array.
    if (key >= Key::Count) return;
    Note({.kind = DeviceEvent::Kind::Key, .code = static_cast<std::uint8_t>(key), .down = down});
    keys_[static_cast<int>(key)] = down;
    // All actions are worked out again, since one key may serve several and one action may have
    // several inputs: letting go of Enter while the controller's A is down keeps Submit held.
    Refresh();
}

void DeviceInput::SetKeyHeld(Key key) {
    if (key >= Key::Count) return;
    Note({.kind = DeviceEvent::Kind::KeyHeld, .code = static_cast<std::uint8_t>(key), .down = true});
    keys_[static_cast<int>(key)] = true;
    // Marks the actions held without a press. Later refreshes then find them already held, so no
    // press follows until they have been released.
    Refresh(false);
}

void DeviceInput::SetPadButton(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    Note({.kind = DeviceEvent::Kind::PadButton, .code = static_cast<std::uint8_t>(button), .down = down});
    padButtons_[static_cast<int>(button)] = down;
    Refresh();
}

void DeviceInput::SetPadAxis(PadAxis axis, float value) {
    if (axis >= PadAxis::Count) return;
    // The sink gets the value as it came; a replay runs it through the same clamping below.
    Note({.kind = DeviceEvent::Kind::PadAxis, .code = static_cast<std::uint8_t>(axis), .value = value});
    padAxes_[static_cast<int>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    Refresh();
}

void DeviceInput::ReleasePad() {
    Note({.kind = DeviceEvent::Kind::ReleasePad});
    ReleasePadNow();
}

// Does the work without a Note, so that ReleaseAll reaches the sink as one event rather than two.
void DeviceInput::ReleasePadNow() {
    padButtons_.fill(false);
    padAxes_.fill(0.0f);
    Refresh();
}

void DeviceInput::ReleaseAll() {
    Note({.kind = DeviceEvent::Kind::ReleaseAll});
    keys_.fill(false);
    ReleasePadNow();
    // These releases are queued without a Note of their own, because applying the recorded
    // ReleaseAll produces them again.
    for (std::size_t id = 0; id < pointerDown_.size(); ++id) {
        // Up where it was last seen: a release, not a click somewhere else.
        if (pointerDown_[id]) AddPointerNow({static_cast<int>(id), PointerInput::Phase::Up, pointerAt_[id]});
    }
}

void DeviceInput::AddPointer(const PointerInput& event) {
    // Guards the array index in AddPointerNow, which does not check it, and the narrowing of the
    // id below.
    if (event.id < 0 || event.id >= static_cast<int>(pointerDown_.size())) return;
    Note({.kind = DeviceEvent::Kind::Pointer, .code = static_cast<std::uint8_t>(event.id),
          .phase = static_cast<DeviceEvent::Phase>(event.phase), .position = event.position});
    AddPointerNow(event);
}

void DeviceInput::AddPointerNow(const PointerInput& event) {
    bool& down = pointerDown_[static_cast<std::size_t>(event.id)];
    // A second down, or an up without a down (a press that began outside the window), means nothing.
    switch (event.phase) {
        case PointerInput::Phase::Down:
            if (down) return;
            down = true;
            break;
        case PointerInput::Phase::Up:
            if (!down) return;
            down = false;
            break;
        case PointerInput::Phase::Move:
            // The mouse hovers; a finger only moves while it touches.
            if (!down && event.id != 0) return;
            break;
    }
    // Stored before a move can be merged or dropped, so MousePosition stays current even when the
    // queue is full.
    pointerAt_[static_cast<std::size_t>(event.id)] = event.position;
    if (event.phase == PointerInput::Phase::Move) {
        // A drag's moves within one frame come to one: where it ended.
        for (auto it = pointerInputs_.rbegin(); it != pointerInputs_.rend() && it->phase == PointerInput::Phase::Move; ++it) {
            // The search covers just the moves at the end of the queue and stops at a down or up.
            // Move, Down, Move therefore stays three events, and the press keeps its place between
            // them.
            if (it->id == event.id) {
                it->position = event.position;
                return;
            }
        }
        // The limit applies to new moves alone; downs and ups may push the queue beyond it.
        if (pointerInputs_.size() >= kMaxPointerInputs) return;
    }
    // Downs and ups are never dropped: a lost up would leave a button held.
    pointerInputs_.push_back(event);
}

void DeviceInput::SetTouchScreen() {
    Note({.kind = DeviceEvent::Kind::TouchScreen});
    touchScreen_ = true;
}

// A sink that is set hears of applied events as well, since the public setters do the work.
void DeviceInput::Apply(const DeviceEvent& event) {
    switch (event.kind) {
        case DeviceEvent::Kind::Key: SetKey(static_cast<Key>(event.code), event.down); break;
        case DeviceEvent::Kind::KeyHeld: SetKeyHeld(static_cast<Key>(event.code)); break;
        case DeviceEvent::Kind::PadButton: SetPadButton(static_cast<PadButton>(event.code), event.down); break;
        case DeviceEvent::Kind::PadAxis: SetPadAxis(static_cast<PadAxis>(event.code), event.value); break;
        case DeviceEvent::Kind::ReleasePad: ReleasePad(); break;
        case DeviceEvent::Kind::ReleaseAll: ReleaseAll(); break;
        case DeviceEvent::Kind::Pointer:
            // A phase beyond Up has no counterpart in PointerInput and is dropped before the cast.
            if (event.phase <= DeviceEvent::Phase::Up) {
                AddPointer({event.code, static_cast<PointerInput::Phase>(event.phase), event.position});
            }
            break;
        case DeviceEvent::Kind::MouseLeft: MouseLeft(); break;
        case DeviceEvent::Kind::TouchScreen: SetTouchScreen(); break;
        case DeviceEvent::Kind::Count: break;
    }
}

int DeviceInput::PointersDown() const {
    return static_cast<int>(std::count(pointerDown_.begin(), pointerDown_.end(), true));
}

float DeviceInput::KeyAxis(Key negative, Key otherNegative, Key positive, Key otherPositive) const {
    const bool minus = keys_[static_cast<int>(negative)] || keys_[static_cast<int>(otherNegative)];
    const bool plus = keys_[static_cast<int>(positive)] || keys_[static_cast<int>(otherPositive)];
    // Opposite keys cancel to 0, while two keys for the same side still give 1, not 2.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

float DeviceInput::Horizontal() const {
    const float keys = KeyAxis(Key::Left, Key::A, Key::Right, Key::D);
    const float pad = padButtons_[static_cast<int>(PadButton::DPadRight)] - padButtons_[static_cast<int>(PadButton::DPadLeft)];
    // Keys and the directional pad give -1, 0 or 1, so either one outweighs a partly deflected
    // stick. With both at rest, a stick at -0.575 gives -0.5.
    return Larger(Larger(keys, static_cast<float>(pad)), DeadZoned(padAxes_[static_cast<int>(PadAxis::LeftX)]));
}

float DeviceInput::Vertical() const {
    const float keys = KeyAxis(Key::Down, Key::S, Key::Up, Key::W);
    const float pad = padButtons_[static_cast<int>(PadButton::DPadUp)] - padButtons_[static_cast<int>(PadButton::DPadDown)];
    // The controller's stick grows downward; forward is up.
    return Larger(Larger(keys, static_cast<float>(pad)), -DeadZoned(padAxes_[static_cast<int>(PadAxis::LeftY)]));
}

bool DeviceInput::Held(DeviceAction action) const {
    const auto index = static_cast<std::size_t>(action);
    return index < held_.size() && held_[index];
}

bool DeviceInput::Pressed(DeviceAction action) const {
    const auto index = static_cast<std::size_t>(action);
    return index < pressed_.size() && pressed_[index];
}

// Looks at the raw state alone, and one active input is enough. An id without an entry counts as
// released.
bool DeviceInput::ActionHeldNow(int action) const {
    const DeviceActions::Entry* entry = DeviceActions::Get(static_cast<DeviceAction>(action));
    if (!entry) return false;
    const DeviceBinding& binding = entry->binding;
    for (const Key key : binding.keys) {
        if (key < Key::Count && keys_[static_cast<int>(key)]) return true;
    }
    for (const PadButton button : binding.buttons) {
        if (button < PadButton::Count && padButtons_[static_cast<int>(button)]) return true;
    }
    for (const auto& [axis, threshold] : binding.axes) {
        if (axis >= PadAxis::Count) continue;
        const float value = padAxes_[static_cast<int>(axis)];
        // Compares the raw axis, without the dead zone's rescaling: a threshold of -0.6 is met at
        // -0.6 and -1, but not at -0.5. A threshold of 0 counts as positive, so an axis at rest
        // meets it.
        if (threshold >= 0.0f ? value >= threshold : value <= threshold) return true;
    }
    return false;
}

void DeviceInput::Refresh(bool presses) {
    const int count = std::min(DeviceActions::Count(), kActions);
    for (int i = 0; i < count; ++i) {
        // pressed_ is set here but not cleared, so a key that goes down and up within one frame
        // still reads as pressed, though no longer held.
        const bool now = ActionHeldNow(i);
        // An action new to this input was not seen going down: held, not pressed.
        if (now && !held_[i] && presses && i < knownActions_) pressed_[i] = true;
        held_[i] = now;
    }
    // Updated after the loop, which needs the old count to tell new actions from known ones.
    knownActions_ = count;
}

}
