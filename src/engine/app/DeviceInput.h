#pragma once
#include "engine/app/DeviceActions.h"
#include "engine/app/DeviceEvent.h"
#include "engine/app/DeviceKeys.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

struct PointerInput {
    enum class Phase : std::uint8_t { Down, Move, Up };
    int id = 0;           // 0 the mouse's left button, 1 .. kMaxPointers - 1 one touch finger each
    Phase phase = Phase::Down;
    glm::vec2 position{}; // window pixels from the top-left corner
};

// The devices' state for the frame about to run, in the game's terms: the two driving axes, the
// actions held or pressed (as DeviceActions binds them), and the pointer events in the order they
// happened. The back end writes it while polling; the game's input reads it.
class DeviceInput final {
public:
    static constexpr float kStickDeadZone = 0.15f;   // of full deflection, ignored so a worn stick rests at 0
    static constexpr float kTriggerThreshold = 0.5f;  // of full travel, counts as pressed
    static constexpr float kStickStep = 0.6f;         // of full deflection, steps a menu's focus
    static constexpr int kMaxPointers = 10;           // the mouse and nine fingers, as the event system takes them
    static constexpr int kMaxPointerInputs = 64;      // per frame before further moves are dropped

    DeviceInput();

    // "left", "right", "up", "down", "a", "d", "w", "s", "space", "h", "escape", "p", "enter", "f3",
    // "f11", "f12"; false for anything else.
    static bool ParseKey(std::string_view name, Key& out);
    // "a", "b", "x", "y", "start", "back", "dpad-left", "dpad-right", "dpad-up", "dpad-down".
    static bool ParsePadButton(std::string_view name, PadButton& out);
    // "left-x", "left-y" (-1..1, +y down), "trigger-left", "trigger-right" (0..1).
    static bool ParsePadAxis(std::string_view name, PadAxis& out);

    // Starts a frame: forgets this frame's presses and pointer events, keeps what is held. Actions
    // registered since the last look are held from now if their inputs are (held, not pressed).
    void BeginFrame();
    void SetKey(Key key, bool down);
    // A key found down without a press being seen (held as the window opened or came back into
    // focus): held from now, but no press, so it works what follows a held key and presses nothing.
    void SetKeyHeld(Key key);
    void SetPadButton(PadButton button, bool down);
    void SetPadAxis(PadAxis axis, float value);
    // The controller went away: everything it held is released.
    void ReleasePad();
    // The window lost focus: no key stays held and no pointer stays down.
    void ReleaseAll();
    void AddPointer(const PointerInput& event);
    // The mouse went out of the window: nothing is under it any more (unless a drag holds it).
    void MouseLeft();

    // -1 left .. 1 right: keys give a full deflection, the stick whatever is beyond its dead zone;
    // the larger of the two wins.
    float Horizontal() const;
    // -1 back .. 1 forward.
    float Vertical() const;
    // False for an action that was never registered.
    bool Held(DeviceAction action) const;
    bool KeyDown(Key key) const { return key < Key::Count && keys_[static_cast<int>(key)]; }
    // Went from released to held during this frame's polling.
    bool Pressed(DeviceAction action) const;
    const std::vector<PointerInput>& PointerInputs() const { return pointerInputs_; }
    // The device has a touch screen (a phone's browser): controls made for fingers show from the
    // start rather than from the first touch.
    void SetTouchScreen();
    bool TouchScreen() const { return touchScreen_; }
    // The same change as the setters above make, as a recording holds it.
    void Apply(const DeviceEvent& event);
    // From now on told of every change before it takes effect (a recording); nullptr: none.
    void SetSink(IDeviceEventSink* sink) { sink_ = sink; }

    // Where the mouse was last seen, down or not (buttons show a hover state under it); negative
    // when it is not over the window.
    glm::vec2 MousePosition() const { return pointerAt_[0]; }
    // Pointers held down now.
    int PointersDown() const;

private:
    static constexpr int kActions = DeviceActions::kMaxActions;

    float KeyAxis(Key negative, Key otherNegative, Key positive, Key otherPositive) const;
    bool ActionHeldNow(int action) const;
    // presses: an action that becomes held now counts as pressed this frame.
    void Refresh(bool presses = true);
    void Note(const DeviceEvent& event) {
        if (sink_) sink_->DeviceChanged(event);
    }
    void ReleasePadNow();
    void AddPointerNow(const PointerInput& event);

    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(PadButton::Count)> padButtons_{};
    std::array<float, static_cast<int>(PadAxis::Count)> padAxes_{};
    std::array<bool, kActions> held_{};
    std::array<bool, kActions> pressed_{};
    int knownActions_ = 0;  // actions Refresh has looked at; later ones start from their inputs unpressed
    std::vector<PointerInput> pointerInputs_;
    std::array<bool, kMaxPointers> pointerDown_{};
    std::array<glm::vec2, kMaxPointers> pointerAt_{};
    IDeviceEventSink* sink_ = nullptr;
    bool touchScreen_ = false;
};

}
