/*
 * Translates SDL scancodes to the game's keys, both for single key events and for a whole keyboard
 * state, where each held key is passed to the device input.
 */
#include "engine/app/SdlKeys.h"

#include "engine/app/DeviceInput.h"

#include <SDL_scancode.h>

namespace Korvan::Engine {

// out is written only when the result is true; a scancode with no place in the game leaves it as
// it was. Return and the keypad's Enter give the same key.
bool SdlKeys::Map(int scancode, Key& out) {
    switch (scancode) {
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_A: out = Key::A; return true;
        case SDL_SCANCODE_D: out = Key::D; return true;
        case SDL_SCANCODE_W: out = Key::W; return true;
        case SDL_SCANCODE_S: out = Key::S; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_H: out = Key::H; return true;
        case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
        case SDL_SCANCODE_P: out = Key::P; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
        case SDL_SCANCODE_F3: out = Key::F3; return true;
        case SDL_SCANCODE_F11: out = Key::F11; return true;
        case SDL_SCANCODE_F12: out = Key::F12; return true;
        default: return false;
    }
}

// A null state holds nothing. Map runs only for held codes, and key is read only after Map has set
// it.
void SdlKeys::TakeHeld(const std::uint8_t* state, int count, DeviceInput& devices) {
    if (!state) return;
    for (int code = 0; code < count; ++code) {
        Key key;
        if (state[code] != 0 && Map(code, key)) devices.SetKeyHeld(key);
    }
}

}
