#pragma once
#include "engine/scene/BehaviourOf.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::Engine {
class Text;
}

namespace Korvan::Common {

// The frame rate over the last _frameRange frames on real time: average, lowest and highest, each
// shown as two digits ("05", "99" for anything from 99 up).
class FPSCounter final : public Engine::BehaviourOf<FPSCounter> {
public:
    FPSCounter();
    // The buffer and the results are each copy's own, made on its first frame.
    static void Fields(auto& field) {
        field(&Self::_frameRange);
        field(&Self::_avgField);
        field(&Self::_minField);
        field(&Self::_maxField);
        field.Shown(&Self::_averageFPS, "average");
        field.Shown(&Self::_lowersFPS, "lowest");
        field.Shown(&Self::_highestPFS, "highest");
    }

    // One frame of unscaledSeconds. A frame of no length (or a rate past the integer range)
    // counts as the largest rate rather than overflowing; a rate that is not a number counts as 0.
    void Tick(float unscaledSeconds);
    // 1 / unscaledSeconds with the fraction dropped, saturated to the 32-bit range.
    static std::int32_t FrameRate(float unscaledSeconds);

    int AverageFPS() const { return _averageFPS; }
    int HighestFPS() const { return _highestPFS; }
    int LowestFPS() const { return _lowersFPS; }

    void Update() override;

    // Scene content.
    std::int32_t _frameRange = 60;
    Engine::Text* _avgField = nullptr;
    Engine::Text* _minField = nullptr;
    Engine::Text* _maxField = nullptr;

private:
    const std::string& Label(std::int32_t value) const;

    std::array<std::string, 100> _nums;
    std::vector<std::int32_t> _fpsBuffer;
    std::int32_t _fpsBufferIndex = 0;
    std::int64_t _fpsSum = 0;  // of the buffer
    std::int32_t _averageFPS = 0;
    std::int32_t _highestPFS = 0;
    std::int32_t _lowersFPS = 0;
};

}
