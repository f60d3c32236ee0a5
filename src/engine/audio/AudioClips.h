#pragma once
#include <string>
#include <string_view>

namespace Korvan::Engine {

// The lengths of the clips the game plays, by name, so that a one-shot sound ends on time
// headless too. Whoever makes a clip registers it.
class AudioClips final {
public:
    // A length that is not positive is refused with an error line.
    static void Register(std::string name, float seconds);
    // s; 0 when the clip is not known.
    static float Length(std::string_view name);
    static void Clear();
};

}
