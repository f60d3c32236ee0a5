#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/scene/BehaviourOf.h"

#include <string>

namespace Korvan::Engine {

class CarController;

// The sound of a car's CarController on the same object: its engine note follows the revs and
// the throttle (a gear change lifts it, so the note dulls and drops), at the controller's engine
// volume; its tyres hiss with speed, louder when they brake or turn hard, while they touch the
// road. While its boost reaches the wheels a nitro rush blows over the note. A quieter car (the
// rival's scaled volumes) has quieter tyres and nitro too. Every car but the one the player drives
// is heard from where it is (AudioListener); the player's own is centred.
class EngineSound final : public BehaviourOf<EngineSound> {
public:
    std::string outputGroup = AudioMixer::kVehicle;
    float tyreVolume = 0.5f;   // 0..1 at full skid
    float nitroVolume = 0.8f;  // 0..1

    // 0..1: how loud the tyres are for these wheel inputs at this speed.
    static float TyreLevel(float speedKmh, float brake, float handbrake, float steering);
    // 0..1: the throttle the note hears; none while the gearbox changes or cuts the gas.
    float EngineLoad() const;
    // The nitro rush is sounding, its tail included.
    bool NitroSounding() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Fields(auto& field) {
        field(&Self::outputGroup);
        field(&Self::tyreVolume);
        field(&Self::nitroVolume);
    }
    void Inspect(Readout& out) const override;

private:
    const CarController* controller_ = nullptr;
    VoiceHandle engine_;
    void UpdateNitro(AudioOutput& output, float gain, float pan);

    VoiceHandle tyres_;
    VoiceHandle nitro_;
};

}
