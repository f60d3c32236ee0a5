/*
 * Keeps axes and buttons in static tables shared by the whole program and searched by name from
 * the front. A value written by a setter stays until the next write or Reset. Reading or writing
 * an unknown name logs an error and changes nothing.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

Input::Axis* Input::Find(std::string_view name) {
    for (Axis& axis : axes_) {
        if (axis.name == name) return &axis;
    }
    return nullptr;
}

float Input::GetAxis(std::string_view name) {
    if (const Axis* axis = Find(name)) return axis->value;
    Log::Error("Input: no axis named '{}'; reading 0", name);
    return 0.0f;
}

bool Input::SetAxis(std::string_view name, float value) {
    Axis* axis = Find(name);
    if (!axis) {
        Log::Error("Input: no axis named '{}'; the value is ignored", name);
        return false;
    }
    // An infinite value clamps to full deflection; NaN has no side to clamp to.
    if (std::isnan(value)) {
        Log::Warn("Input: axis '{}' was given a value that is not a number; using 0", name);
        value = 0.0f;
    }
    // 1.7 is stored as 1 and -3 as -1.
    axis->value = std::clamp(value, -1.0f, 1.0f);
    return true;
}

bool Input::IsAxis(std::string_view name) { return Find(name) != nullptr; }

Input::Button* Input::FindButton(std::string_view name) {
    // Stops at buttonCount_, as the slots beyond it have not been given out.
    for (int i = 0; i < buttonCount_; ++i) {
        if (buttons_[i].name == name) return &buttons_[i];
    }
    return nullptr;
}

bool Input::AddButton(std::string_view name) {
    // Tested before the room check, so naming a known button again succeeds even with a full
    // table, and leaves its held state alone.
    if (FindButton(name)) return true;
    if (buttonCount_ >= kMaxButtons) {
        Log::Error("Input: no room for a button named '{}' beside {} others", name, buttonCount_);
        return false;
    }
    // The button owns a copy of its name, so the caller's text may go away afterwards.
    buttons_[buttonCount_++] = {std::string(name), false};
    return true;
}

bool Input::GetButton(std::string_view name) {
    if (const Button* button = FindButton(name)) return button->held;
    Log::Error("Input: no button named '{}'; reading it as up", name);
    return false;
}

bool Input::SetButton(std::string_view name, bool held) {
    Button* button = FindButton(name);
    if (!button) {
        Log::Error("Input: no button named '{}'; the press is ignored", name);
        return false;
    }
    button->held = held;
    return true;
}

void Input::Reset() {
    for (Axis& axis : axes_) axis.value = 0.0f;
    for (int i = 0; i < buttonCount_; ++i) buttons_[i].held = false;
    touched_ = false;
}

}
