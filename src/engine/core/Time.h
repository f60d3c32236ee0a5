#pragma once
#include <cstdint>

namespace Korvan::Engine {

// The game's clock. The frame loop is the only writer; everything else reads.
// Inside a fixed step DeltaTime() is the fixed step length, as behaviours expect.
class Time final {
public:
    static constexpr float kMaxFrame = 1.0f / 3.0f;  // s, longest frame the loop accepts

    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    static double GameTime() { return gameTime_; }          // s of scaled time since reset
    static double UnscaledTime() { return unscaledTime_; }  // s of unscaled time since reset
    static std::int64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }

    // Frame loop only.
    static void Reset();
    static void BeginFrame(float unscaledSeconds);
    static void BeginFixedStep() { inFixedStep_ = true; }
    static void EndFixedStep() { inFixedStep_ = false; }

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline double gameTime_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}
