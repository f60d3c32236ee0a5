#include "common/FirstLaunchQuality.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace Korvan::Common {

namespace {

using Quality = FirstLaunchQuality::Quality;

class FirstLaunchQualityTest : public ::testing::Test {
protected:
    FirstLaunchQualityTest() { Engine::Paths::SetDataDir(data.Path()); }
    ~FirstLaunchQualityTest() override { Engine::Paths::Reset(); }

    Quality Stored() { return Stores::Storage::Instance().GameSettings().GraphicsQuality(); }
    bool Written() const { return std::filesystem::exists(data.Path() / "GameSettings"); }

    // Frames as long as frameAt says for the level on screen, until it is done (or 30 s pass).
    FirstLaunchQuality& Measure(bool software, const std::function<float(Quality)>& frameAt) {
        FirstLaunchQuality& probe = Engine::CreateObject("FirstLaunchQuality").AddComponent<FirstLaunchQuality>();
        probe.SetEnabled(false);  // fed by hand, not by the frame loop
        probe.software = software;
        for (float t = 0.0f; t < 30.0f && !probe.Done();) {
            const float frame = frameAt(Stored());
            probe.Sample(frame);
            t += frame;
        }
        return probe;
    }

    Korvan::Testing::TempDir data;
    Engine::Application app;
};

int QualityLines(const Korvan::Testing::LogCapture& log) {
    const auto lines = log.Lines(Engine::Log::Level::Info);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.find("graphics quality set") != std::string::npos; }));
}

}

// The first level whose median frame holds 60 fps stays, stored and said once; a computer that
// holds High hears nothing and nothing is written.
TEST_F(FirstLaunchQualityTest, TheFirstLevelThatHolds60FpsIsStoredAndSaidOnce) {
    struct Case {
        const char* name;
        float high, middle, low;  // s a frame takes at each level
        Quality want;
    };
    const Case cases[] = {
        {"a GPU", 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, Quality::High},
        {"High too slow", 1.0f / 11.0f, 1.0f / 62.0f, 1.0f / 70.0f, Quality::Middle},
        {"every level too slow", 0.2f, 0.1f, 0.05f, Quality::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(data.Path() / "GameSettings");
        Stores::Storage::Instance().GameSettings().SetGraphicsQuality(Quality::High);
        std::filesystem::remove(data.Path() / "GameSettings");
        Korvan::Testing::LogCapture log;
        const FirstLaunchQuality& probe = Measure(false, [&](Quality at) {
            return at == Quality::High ? c.high : at == Quality::Middle ? c.middle : c.low;
        });
        EXPECT_TRUE(probe.Done());
        EXPECT_EQ(Stored(), c.want);
        EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), static_cast<int>(c.want));
        EXPECT_EQ(Written(), c.want != Quality::High);
        EXPECT_EQ(QualityLines(log), c.want != Quality::High ? 1 : 0);
    }
}

// A software renderer gets Middle without a measurement; a quality the player sets meanwhile stays.
TEST_F(FirstLaunchQualityTest, ASoftwareRendererGetsMiddleAndThePlayersChoiceStands) {
    Korvan::Testing::LogCapture log;
    FirstLaunchQuality& software = Measure(true, [](Quality) { return 1.0f / 60.0f; });
    EXPECT_TRUE(software.Done());
    EXPECT_EQ(Stored(), Quality::Middle);
    EXPECT_EQ(QualityLines(log), 1);

    Stores::Storage::Instance().GameSettings().SetGraphicsQuality(Quality::High);
    FirstLaunchQuality& probe = Engine::CreateObject("FirstLaunchQuality").AddComponent<FirstLaunchQuality>();
    probe.SetEnabled(false);
    for (int i = 0; i < 20; ++i) probe.Sample(0.1f);  // slow, still timing High
    Stores::Storage::Instance().GameSettings().SetGraphicsQuality(Quality::High);
    Stores::Storage::Instance().GameSettings().SetGraphicsQuality(Quality::Low);  // the player picks Low
    for (int i = 0; i < 200 && !probe.Done(); ++i) probe.Sample(0.1f);
    EXPECT_TRUE(probe.Done());
    EXPECT_EQ(Stored(), Quality::Low);
}

}
