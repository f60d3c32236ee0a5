#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Korvan::Common {

// Base of every panel: shown and hidden by switching its object on and off. Hide announces itself
// through Close while the panel is still active, so that whoever opened the panel can reappear.
// Neither does anything, nor raises anything, when the panel is already as asked.
class MenuViewBase : public Engine::Behaviour {
public:
    Engine::Signal<> Close;

    void Show();
    void Hide();
    // Whether the panel wants to open by itself when the main menu starts (the daily reward on a
    // day it can be given, the rate prompt once it is due).
    virtual bool IsDue() const { return false; }

    static void SharedFields(auto&) {}

protected:
    MenuViewBase() = default;
    // Listeners belong to whoever connected them to the original panel.
};

}
