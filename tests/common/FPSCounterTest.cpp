/*
 * Checks how frame lengths become whole frame rates, how a moving window of them yields an
 * average, highest and lowest, and how three labels show these. The label tests build a counter in
 * a loaded scene and mostly feed it by hand through Tick; one lets the frame loop do it. The last
 * test needs no scene and compares the counter with a plain recount of the window.
 */
#include "common/FPSCounter.h"

#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>
#include <limits>

namespace Korvan::Common {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(FPSCounter, FrameRateDropsTheFractionAndSaturates) {
    struct Case {
        float seconds;
        std::int32_t want;
    };
    // The rate is 1 / seconds cut toward zero: 1 / 0.2 gives 5 and 1 / 2 gives 0. Dividing by -0.0
    // gives minus infinity, hence the lowest int32.
    const Case cases[] = {
        {1.0f / 60.0f, 59},  // 59.99...: the fraction is dropped
        {0.02f, 50},
        {0.2f, 5},
        {1.0f / 120.0f, 119},  // 119.99999 in float
        {2.0f, 0},
        {0.0f, kMax},   // a frame of no length
        {-0.0f, std::numeric_limits<std::int32_t>::min()},
        {1e-12f, kMax},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FPSCounter::FrameRate(c.seconds), c.want);
    }
}

class FPSCounterLabels : public ::testing::Test {
protected:
    // counter is set only when the scene's callback runs, so the scene is loaded and the frame
    // ended here, before a test body uses it.
    FPSCounterLabels() {
        app.Scenes().Register(2, "Game", [this](Engine::Scene&) {
            counter = &Engine::CreateObject("FPSCounter").AddComponent<FPSCounter>();
            counter->_avgField = &Engine::CreateObject("AvgField").AddComponent<Engine::Text>();
            counter->_minField = &Engine::CreateObject("MinField").AddComponent<Engine::Text>();
            counter->_maxField = &Engine::CreateObject("MaxField").AddComponent<Engine::Text>();
        });
        app.Scenes().LoadScene(2);
        app.Scenes().EndFrame();
    }
    void Expect(const char* avg, const char* min, const char* max) {
        EXPECT_EQ(counter->_avgField->GetText(), avg);
        EXPECT_EQ(counter->_minField->GetText(), min);
        EXPECT_EQ(counter->_maxField->GetText(), max);
    }

    Engine::Application app{Engine::ApplicationOptions{}};
    FPSCounter* counter = nullptr;
};

TEST_F(FPSCounterLabels, ShowTwoDigitsClampedAndCountTheEmptySlotsAtFirst) {
    counter->_frameRange = 4;
    counter->Tick(1.0f / 120.0f);
    Expect("29", "00", "99");  // 119 over four slots, three of them still empty
    counter->Tick(0.2f);
    counter->Tick(0.2f);
    counter->Tick(0.2f);
    Expect("33", "05", "99");  // (119 + 5 + 5 + 5) / 4
    counter->Tick(0.2f);
    Expect("05", "05", "05");  // the oldest slot is written over
}

TEST_F(FPSCounterLabels, ZeroLengthFramesSaturateWithoutOverflowingTheAverage) {
    // Sixty rates of 2147483647 add up to 128849018820, far beyond int32, so the sum must be held
    // in something wider.
    counter->_frameRange = 60;
    for (int i = 0; i < 60; ++i) counter->Tick(0.0f);
    EXPECT_EQ(counter->AverageFPS(), kMax);
    EXPECT_EQ(counter->HighestFPS(), kMax);
    Expect("99", "99", "99");
}

TEST_F(FPSCounterLabels, ARangeOfZeroOrLessBecomesOneAndAChangeStartsAfresh) {
    counter->_frameRange = 0;
    counter->Tick(0.02f);
    EXPECT_EQ(counter->_frameRange, 1);
    Expect("50", "50", "50");
    counter->_frameRange = -5;
    counter->Tick(0.1f);
    EXPECT_EQ(counter->_frameRange, 1);
    Expect("10", "10", "10");
    // Going from one slot to two drops the old 10: the window is 50 and an empty 0, so the average
    // is 25 and the lowest 00.
    counter->_frameRange = 2;
    counter->Tick(0.02f);
    Expect("25", "00", "50");
}

TEST_F(FPSCounterLabels, UpdateReadsTheUnscaledFrame) {
    // The lowest reads 59, not 00, only when no empty slot is left, so the run must be at least as
    // long as the window.
    app.RunFrames(61);  // headless frames are 1/60 s
    Expect("59", "59", "59");
}

// The window's sum and extremes are kept as it moves; they must match a count over its last
// frames whichever frame held the highest or lowest rate, ties and saturated frames included.
TEST(FPSCounter, TheKeptFiguresMatchTheWindowAtEveryFrame) {
    const float seconds[] = {0.02f, 0.01f, 0.05f, 0.01f, 0.0f, 0.02f, 0.1f, 0.1f, 0.01f, 0.2f,
                             0.02f, 0.0f,  0.0f,  0.05f, 0.5f, 0.02f, 0.02f, 0.01f, 0.1f, 0.02f};
    constexpr int kRange = 4;
    FPSCounter counter;
    counter._frameRange = kRange;
    std::vector<std::int32_t> window(kRange, 0);
    for (std::size_t i = 0; i < std::size(seconds); ++i) {
        SCOPED_TRACE(i);
        counter.Tick(seconds[i]);
        // The model is a ring of four that starts with zeros. At i = 8 slot 0 loses the saturated
        // frame of i = 4, so the highest must fall back from kMax to the rate of the 0.01 s frame.
        window[i % kRange] = FPSCounter::FrameRate(seconds[i]);
        std::int64_t sum = 0;
        for (std::int32_t fps : window) sum += fps;
        EXPECT_EQ(counter.AverageFPS(), static_cast<std::int32_t>(sum / kRange));
        EXPECT_EQ(counter.HighestFPS(), *std::max_element(window.begin(), window.end()));
        EXPECT_EQ(counter.LowestFPS(), *std::min_element(window.begin(), window.end()));
    }
}

}
}
