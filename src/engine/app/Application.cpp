#include "engine/app/Application.h"

#include "engine/app/HeadlessBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {
// Frame times are floats summed in a double; a step this close to due is due.
constexpr double kStepSlack = 1e-6;  // s
}

Application::Application(ApplicationOptions options)
    : backend_(options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>(options.fps)),
      physics_(std::make_unique<PhysicsScene>()),
      maxFixedSteps_(std::max(1, options.maxFixedStepsPerFrame)) {
    Time::Reset();
    Input::Reset();
    hooks_.push_back(physics_.get());
    AudioMixer::Main().Reset();
    AudioListener::Main().Clear();
    AudioOutput::Main().StopAll();
    ClipSynth::LoadInto(AudioOutput::Main());
    live_.push_back(this);
}

Application::~Application() {
    // Behaviours' OnDisable/OnDestroy still find this application and its scenes.
    scenes_.DestroyAll();
    std::erase(live_, this);
}

void Application::AddFixedStepHook(IFixedStepHook& hook) {
    if (std::find(hooks_.begin(), hooks_.end(), &hook) == hooks_.end()) hooks_.push_back(&hook);
}

void Application::RemoveFixedStepHook(IFixedStepHook& hook) { std::erase(hooks_, &hook); }

void Application::RunFrame() {
    backend_->PollInput();
    float frameSeconds = backend_->FrameSeconds();
    if (tap_) tap_->FrameInput(frameSeconds);
    feed_.Feed(backend_->Devices());
    Time::BeginFrame(frameSeconds);

    const double fixed = Time::FixedDeltaTime();
    accumulator_ += Time::DeltaTime();
    int steps = 0;
    while (accumulator_ + kStepSlack >= fixed && steps < maxFixedSteps_) {
        accumulator_ -= fixed;
        ++steps;
        Time::BeginFixedStep();
        scenes_.FixedUpdatePass();
        for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i]->FixedStep(Time::FixedDeltaTime());
        for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i]->DeliverContacts();
        Time::EndFixedStep();
    }
    if (accumulator_ + kStepSlack >= fixed) {
        // Too far behind: give up the missing steps rather than owe them to the next frame.
        accumulator_ = std::fmod(accumulator_, fixed);
    }
    fixedStepsLastFrame_ = steps;

    // Sounds are heard from where the camera ended the last frame.
    if (const Camera* camera = Camera::Main()) {
        const Transform& eye = camera->GetTransform();
        AudioListener::Main().SetPose(eye.Position(), eye.Rotation());
    } else {
        AudioListener::Main().Clear();
    }
    scenes_.UpdatePass();
    scenes_.ResumeRoutines();
    const int loads = scenes_.LoadCount();
    scenes_.EndFrame();
    // The window keeps its last picture (the loading screen) until the new scene has updated once.
    if (scenes_.LoadCount() != loads) {
        backend_->EndUndrawnFrame();
    } else {
        backend_->Render();
    }
    if (tap_) tap_->FrameEnded();
}

void Application::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

}
