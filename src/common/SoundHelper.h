#pragma once

namespace Korvan::Common {

// The one switch that mutes and restores the game audio: the main mixer's exposed "volume".
struct SoundHelper {
    // Restores the audio when sound is enabled in the settings; otherwise leaves it as it is.
    static void SoundOn();
    // Mutes the audio, whatever the settings.
    static void SoundOff();
};

}
