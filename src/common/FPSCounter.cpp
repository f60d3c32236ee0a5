#include "common/FPSCounter.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::Common {

FPSCounter::FPSCounter() {
    for (std::size_t i = 0; i < _nums.size(); ++i) _nums[i] = fmt::format("{:02}", i);
}

std::int32_t FPSCounter::FrameRate(float unscaledSeconds) {
    // In float, as the rate is meant: 1 / 0.2f is 5 here, 4.999... in double.
    const float rate = 1.0f / unscaledSeconds;
    if (std::isnan(rate)) return 0;
    // 2^31 is exact in float; every float below it converts without overflow.
    constexpr float kLimit = 2147483648.0f;
    if (rate >= kLimit) return std::numeric_limits<std::int32_t>::max();
    if (rate < -kLimit) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rate);
}

void FPSCounter::Update() { Tick(Engine::Time::UnscaledDeltaTime()); }

void FPSCounter::Tick(float unscaledSeconds) {
    if (_frameRange <= 0 || _fpsBuffer.size() != static_cast<std::size_t>(_frameRange)) {
        if (_frameRange <= 0) _frameRange = 1;
        _fpsBuffer.assign(static_cast<std::size_t>(_frameRange), 0);
        _fpsBufferIndex = 0;
        _fpsSum = 0;
        _highestPFS = 0;
        _lowersFPS = 0;
    }
    std::int32_t& slot = _fpsBuffer[static_cast<std::size_t>(_fpsBufferIndex)];
    const std::int32_t leaving = slot;
    const std::int32_t fps = FrameRate(unscaledSeconds);
    slot = fps;
    if (++_fpsBufferIndex >= _frameRange) _fpsBufferIndex = 0;

    // Kept as the window moves rather than read off every slot each frame: the sum exactly
    // (summed wide: sixty saturated frames would overflow 32 bits), the extremes by looking
    // again only when the frame that held one leaves.
    _fpsSum += static_cast<std::int64_t>(fps) - leaving;
    if (leaving == _highestPFS && fps < leaving) {
        _highestPFS = *std::max_element(_fpsBuffer.begin(), _fpsBuffer.end());
    } else {
        _highestPFS = std::max(_highestPFS, fps);
    }
    if (leaving == _lowersFPS && fps > leaving) {
        _lowersFPS = *std::min_element(_fpsBuffer.begin(), _fpsBuffer.end());
    } else {
        _lowersFPS = std::min(_lowersFPS, fps);
    }
    _averageFPS = static_cast<std::int32_t>(_fpsSum / _frameRange);

    if (_avgField) _avgField->SetText(Label(_averageFPS));
    if (_minField) _minField->SetText(Label(_lowersFPS));
    if (_maxField) _maxField->SetText(Label(_highestPFS));
}

const std::string& FPSCounter::Label(std::int32_t value) const {
    return _nums[static_cast<std::size_t>(std::clamp(value, 0, 99))];
}

}
