// The sound of the first ten seconds of every game type, mixed as the device would take it: the
// countdown's beeps, the engines and the first crashes sum below full scale, never clipped.
#include "content/GameSceneFixture.h"

#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Korvan::Content::Testing {
namespace {

using GameScene::Data::GameType;

class MixHeadroomTest : public GameSceneTest, public testing::WithParamInterface<GameType> {
protected:
    MixHeadroomTest() { Engine::AudioOutput::Main().SetEnabled(true); }
    ~MixHeadroomTest() override { Engine::AudioOutput::Main().SetEnabled(false); }
};

TEST_P(MixHeadroomTest, TheFirstTenSecondsPeakBelowMinusOneDecibel) {
    const float limit = std::pow(10.0f, -1.0f / 20.0f);
    {
        Boot(GetParam());
        // 50 frames a second: each frame the device takes a fiftieth of a second of sound.
        constexpr int kFrames = Engine::AudioOutput::kSampleRate / 50;
        std::vector<float> stereo(2 * kFrames);
        float peak = 0.0f;
        int clipped = 0, longestClipped = 0;
        for (int frame = 0; frame < 500; ++frame) {
            app.RunFrame();
            Engine::AudioOutput::Main().Mix(stereo.data(), kFrames);
            for (float sample : stereo) {
                ASSERT_TRUE(std::isfinite(sample));
                peak = std::max(peak, std::abs(sample));
                clipped = std::abs(sample) >= 0.999f ? clipped + 1 : 0;
                longestClipped = std::max(longestClipped, clipped);
            }
        }
        EXPECT_GT(peak, 0.05f) << "something was heard";
        EXPECT_LT(peak, limit) << "peak " << 20.0f * std::log10(peak) << " dBFS";
        EXPECT_EQ(longestClipped, 0);
        Engine::AudioOutput::Main().StopAll();
        Engine::AudioOutput::Main().Mix(stereo.data(), kFrames);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, MixHeadroomTest,
                         testing::Values(GameType::OneWay, GameType::TwoWay, GameType::TimeAttack,
                                         GameType::BombAttack, GameType::Multiplayer),
                         [](const testing::TestParamInfo<GameType>& info) {
                             return "GameType" + std::to_string(static_cast<int>(info.param));
                         });

}
}
