/*
 * Runs the start countdown on summed game time, with beeps, and then hands over to the ECS. Update
 * adds up the time and calls CountDownEnd when it is over, which swaps the player's countdown
 * marker for an engine-start marker. Text and the beeps use the same slack, so digit and sound
 * change in the same frame at normal frame rates.
 */
#include "game/player/CountDownView.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ecs/World.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Korvan::GameScene {

namespace {
// Frame times are floats: 150 frames of 0.02 s may sum to a hair under 3.
constexpr double kSlack = 1e-4;  // s
}

void CountDownView::Update() {
    if (_ended) return;
    _elapsed += Engine::Time::DeltaTime();
    // A beep in the frame each digit appears, the first on the display's first frame.
    if (_beeps < static_cast<int>(kSeconds) && _elapsed + kSlack >= _beeps) {
        // At most one beep a frame: they fall due at 0, 1 and 2 s.
        ++_beeps;
        Engine::AudioSource::PlayOneShot(Engine::ClipSynth::kBeep, 1.0f);
    }
    if (_elapsed + kSlack >= kSeconds) CountDownEnd();
}

void CountDownView::CountDownEnd() {
    // Set first, so that Update cannot end the countdown twice.
    _ended = true;
    Engine::AudioSource::PlayOneShot(Engine::ClipSynth::kBeepGo, 1.0f);
    if (countDownPool) {
        countDownPool->Del(playerEntity);
    } else {
        Engine::Log::Error("CountDownView: not wired to a player; the countdown marker cannot be removed");
    }
    if (startEnginePool) {
        Engine::World& world = startEnginePool->GetWorld();
        startEnginePool->Add(world.NewEntity());
    } else {
        Engine::Log::Error("CountDownView: not wired to a world; no engine start is posted");
    }
    GetSceneObject().SetActive(false);
}

float CountDownView::SecondsLeft() const {
    // The last frame may overshoot: 3.01 s elapsed reads as 0, not -0.01.
    return static_cast<float>(std::max(0.0, kSeconds - _elapsed));
}

const char* CountDownView::Text() const {
    if (_elapsed + kSlack < 1.0) return "3";
    if (_elapsed + kSlack < 2.0) return "2";
    return "1";
}

void CountDownView::Inspect(Engine::Readout& out) const {
    out.Add("text", Text());
    out.Add("secondsLeft", SecondsLeft());
}

}
