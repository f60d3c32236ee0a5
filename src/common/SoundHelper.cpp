/*
 * Switches sound through the main mixer's volume: SoundOff silences it unconditionally, while
 * SoundOn leaves it unchanged if the sound setting is off.
 */
#include "common/SoundHelper.h"

#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "engine/audio/AudioMixer.h"

namespace Korvan::Common {

using Engine::AudioMixer;

void SoundHelper::SoundOn() {
    if (Stores::Storage::Instance().GameSettings().SoundEnabled()) AudioMixer::Main().SetFloat(AudioMixer::kVolume, 1.0f);
}

void SoundHelper::SoundOff() { AudioMixer::Main().SetFloat(AudioMixer::kVolume, AudioMixer::kSilence); }

}
