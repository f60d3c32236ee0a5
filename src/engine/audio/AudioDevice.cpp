/*
 * Connects an SDL playback device to an AudioOutput. Open starts the audio subsystem, asks for a
 * callback-driven device and unpauses it; from then on SDL calls Feed, which has the output mix
 * straight into SDL's buffer. The output is held by reference, so it must outlive the device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace Korvan::Engine {

namespace {
constexpr int kFrames = 512;  // about 11 ms a buffer

void Feed(void* userdata, Uint8* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(userdata);
    // A stereo frame is two floats, 8 bytes, so a 4096-byte buffer asks Mix for 512 frames.
    output->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioOutput& output, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("no audio ({})", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice(output));
    SDL_AudioSpec want{};
    want.freq = AudioOutput::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kFrames;
    want.callback = Feed;
    want.userdata = &output;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts, so the mixer always writes 48 kHz float stereo.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = fmt::format("no audio device ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->rate_ = have.freq;
    device->channels_ = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    // SDL opens a device paused, so the output is already enabled when the first callback comes.
    output.SetEnabled(true);
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenForGame(std::string& description) {
    std::string error;
    std::unique_ptr<AudioDevice> device = Open(AudioOutput::Main(), error);
    description = device ? fmt::format("sound on {} at {} Hz", device->DriverName(), device->SampleRate())
                         : fmt::format("{}: the game runs silent", error);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback, so the output is never mixed after this.
    SDL_CloseAudioDevice(device_);
    // Frees the voices still in their slots; with the callback gone, nothing would mix them to
    // their end.
    output_.SetEnabled(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}
