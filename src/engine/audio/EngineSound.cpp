/*
 * Turns a car's state into up to three voices: an engine tone, a looping tyre clip and a nitro
 * rush. OnEnable finds the controller, and each Update reads it afresh, works out a level for each
 * voice, then starts, steers or releases that voice through its handle. All three share one group
 * gain, distance gain and pan. Tyres and nitro are also scaled by the car's own engine volume
 * limit, so a quieter car is quieter throughout.
 */
#include "engine/audio/EngineSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
constexpr float kRollingShare = 0.2f;  // of the tyre level that speed alone gives
constexpr float kQuietBelow = 3.0f;    // km/h: a car settling on its springs makes no tyre noise
}

float EngineSound::TyreLevel(float speedKmh, float brake, float handbrake, float steering) {
    // Reversing counts like driving forward, and a speed that is not finite counts as standing
    // still.
    const float speed = std::abs(std::isfinite(speedKmh) ? speedKmh : 0.0f);
    if (speed < kQuietBelow) return 0.0f;
    const float rolling = std::clamp(speed / 200.0f, 0.0f, 1.0f);
    // Brakes bite hardest at speed; steering only scrubs once the car is fast.
    const float braking = std::max(std::clamp(brake, 0.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f)) *
                          std::clamp(speed / 60.0f, 0.0f, 1.0f);
    const float turning = std::clamp(std::abs(steering), 0.0f, 1.0f) * std::clamp((speed - 60.0f) / 100.0f, 0.0f, 1.0f);
    const float skid = std::max(braking, turning);
    // The two shares sum to 1, so full speed with a full skid gives exactly 1. At 100 km/h with
    // steering 0.5 and no brakes, rolling is 0.5 and turning 0.5 * 0.4 = 0.2, giving 0.2 * 0.5 +
    // 0.8 * 0.2 = 0.26.
    return std::clamp(kRollingShare * rolling + (1.0f - kRollingShare) * skid, 0.0f, 1.0f);
}

float EngineSound::EngineLoad() const {
    // The throttle may still be held during a gear change or a gas cut, but the tone must hear no
    // load then.
    if (!controller_ || controller_->IsChangingGear() || controller_->IsCuttingGas()) return 0.0f;
    return std::clamp(controller_->WheelInputs().throttle, 0.0f, 1.0f);
}

void EngineSound::OnEnable() {
    controller_ = GetSceneObject().GetComponent<CarController>();
    if (!controller_) Log::Warn("engine sound on {} has no car controller: it stays silent", GetSceneObject().Name());
}

bool EngineSound::NitroSounding() const { return !nitro_.Empty() && AudioOutput::Main().IsSounding(nitro_.Get()); }

void EngineSound::OnDisable() {
    engine_.Release();
    tyres_.Release();
    nitro_.Release();
}

void EngineSound::Update() {
    if (!controller_) return;
    AudioOutput& output = AudioOutput::Main();
    // With the output off (headless, or no device) no voice can start; holding none, there is
    // nothing to steer either, and the levels below would be worked out for no one.
    if (engine_.Empty() && tyres_.Empty() && nitro_.Empty() && !output.Enabled()) return;
    const AudioMixer& mixer = AudioMixer::Main();
    const int group = mixer.FindGroup(outputGroup);
    // The active player's car is not placed in the world: it plays centred at full level, wherever
    // the listener is.
    const AudioListener::Placement heard = controller_ == CarController::ActivePlayerVehicle()
                                               ? AudioListener::Placement{}
                                               : AudioListener::Main().Place(GetTransform().Position());
    const float groupGain = mixer.Gain(group >= 0 ? group : mixer.FindGroup(AudioMixer::kMaster)) * heard.gain;

    if (!controller_->EngineRunning()) {
        engine_.Release();
    } else {
        const float gain = controller_->EngineVolume() * groupGain;
        // While the handle is empty every frame tries to start the tone again, so an engine that
        // found all voices busy comes in once one is free.
        if (engine_.Empty()) {
            engine_.Reset(output.PlayEngine(controller_->Rpm(), EngineLoad(), gain, heard.pan));
        } else {
            output.SetEngine(engine_.Get(), controller_->Rpm(), EngineLoad());
            output.SetGain(engine_.Get(), gain);
            output.SetPan(engine_.Get(), heard.pan);
        }
    }

    const CarInputs wheels = controller_->WheelInputs();
    const float fullVolume = controller_->Tuning().maxEngineVolume;
    // A car limited to 0.4 where the tuning allows 0.8 gets 0.5. A tuning maximum of 0 would
    // divide by zero, so it leaves the scale at 1.
    const float carScale = fullVolume > 0.0f ? std::clamp(controller_->MaxEngineVolume() / fullVolume, 0.0f, 1.0f) : 1.0f;
    // Wheels in the air are silent.
    const Vehicle* vehicle = controller_->GetVehicle();
    const float grounded = vehicle ? static_cast<float>(vehicle->WheelsInContact()) / Vehicle::kWheels : 0.0f;
    const float tyres = std::clamp(tyreVolume, 0.0f, 1.0f) * carScale * groupGain * grounded *
                        TyreLevel(controller_->SpeedKmh(), wheels.brake, wheels.handbrake, wheels.steering);
    // A silent loop is released rather than held at gain 0, which leaves its voice to other
    // sounds; the clip starts from its beginning next time.
    if (tyres <= 0.0f) {
        tyres_.Release();
    } else if (tyres_.Empty()) {
        tyres_.Reset(output.Play(ClipSynth::kTyres, tyres, true, heard.pan));
    } else {
        output.SetGain(tyres_.Get(), tyres);
        output.SetPan(tyres_.Get(), heard.pan);
    }

    UpdateNitro(output, std::clamp(nitroVolume, 0.0f, 1.0f) * carScale * groupGain, heard.pan);
}

void EngineSound::UpdateNitro(AudioOutput& output, float gain, float pan) {
    // Boost acts as a switch here, and a stopped engine turns the rush off even if boost is still
    // held.
    const bool boosting = controller_->EngineRunning() && controller_->WheelInputs().boost > 0.5f;
    // A rush switched off frees its own voice once its tail has died away.
    const bool sounding = !nitro_.Empty() && output.IsSounding(nitro_.Get());
    // The handle can outlast its voice, so being non-empty is not enough to steer it. During the
    // tail the voice still counts as sounding, so boosting again switches the same rush back on
    // instead of starting a second one over it.
    if (!sounding) {
        nitro_.Release();
        if (boosting) nitro_.Reset(output.PlayNitro(gain, pan));
        return;
    }
    output.SetNitro(nitro_.Get(), boosting);
    output.SetGain(nitro_.Get(), gain);
    output.SetPan(nitro_.Get(), pan);
}

void EngineSound::Inspect(Readout& out) const {
    out.Add("engine", !engine_.Empty());
    out.Add("tyres", !tyres_.Empty());
    out.Add("nitro", NitroSounding());
    out.Add("load", EngineLoad());
}

}
