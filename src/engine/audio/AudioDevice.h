#pragma once
#include <memory>
#include <string>

namespace Korvan::Engine {

class AudioOutput;

// The sound card, through SDL: 48 kHz float stereo, fed from an AudioOutput on SDL's audio
// thread. Only the windowed game opens one; while it is open the output is enabled.
class AudioDevice final {
public:
    // nullptr, with error saying why, when there is no audio device.
    static std::unique_ptr<AudioDevice> Open(AudioOutput& output, std::string& error);
    // The windowed game's call: the main output on a device, or silence; description says which,
    // for the log's first line.
    static std::unique_ptr<AudioDevice> OpenForGame(std::string& description);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }
    const std::string& DriverName() const { return driver_; }

private:
    explicit AudioDevice(AudioOutput& output) : output_(output) {}

    AudioOutput& output_;
    unsigned device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    std::string driver_;
};

}
