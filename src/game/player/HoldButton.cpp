/*
 * Updates isPressed before each signal, so a listener that reads it sees the new state.
 */
#include "game/player/HoldButton.h"


namespace Korvan::GameScene {

void HoldButton::OnPointerDown() {
    isPressed = true;
    StartPress.Emit();
}

void HoldButton::OnPointerUp() {
    isPressed = false;
    EndPress.Emit();
}

void HoldButton::ResetButton() {
    if (!isPressed) return;
    isPressed = false;
    EndPress.Emit();
}

}
