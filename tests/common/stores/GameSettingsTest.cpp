/*
 * Checks how GameSettings loads, applies and saves the sound flag and the graphics quality. The
 * fixture listens to the engine's quality signal and collects the levels in applied, so a test
 * sees there what was applied and in the file what was saved. The listener is connected before a
 * store is built, because the constructor already applies a quality.
 */
#include "common/stores/GameSettings.h"

#include "engine/core/QualitySettings.h"
#include "common/stores/RecordsFixture.h"

namespace Korvan::Common::Stores::Impls {
namespace {

using Testing::RecordsTest;

class GameSettingsTest : public RecordsTest {
protected:
    void SetUp() override {
        handle = Engine::QualitySettings::Changed().Connect([this](int level, bool expensive) {
            applied.push_back(level);
            EXPECT_TRUE(expensive);
        });
    }
    // The listener captures this, so it has to go before the fixture does; a later quality change
    // would otherwise call into a destroyed object.
    void TearDown() override { Engine::QualitySettings::Changed().Disconnect(handle); }

    std::vector<int> applied;
    Engine::Signal<int, bool>::Handle handle = 0;
};

TEST_F(GameSettingsTest, FirstLaunchHasSoundOnAndHighQualityAppliedAndWritesNothing) {
    GameSettings settings(dir.Path());
    EXPECT_TRUE(settings.SoundEnabled());
    EXPECT_EQ(settings.GraphicsQuality(), Quality::High);
    EXPECT_EQ(applied, std::vector<int>{2});
    EXPECT_FALSE(Exists("GameSettings"));
}

TEST_F(GameSettingsTest, AChangedSettingIsSavedAndAnEqualOneWritesNothing) {
    GameSettings settings(dir.Path());
    settings.SetSoundEnabled(true);
    settings.SetGraphicsQuality(Quality::High);
    EXPECT_FALSE(Exists("GameSettings"));
    EXPECT_EQ(applied, std::vector<int>{2}) << "setting the same quality applies it again";

    settings.SetSoundEnabled(false);
    EXPECT_EQ(Text("GameSettings"), R"({"_soundEnabled":false,"_graphicsQuality":2})");
    settings.SetGraphicsQuality(Quality::Middle);
    EXPECT_EQ(Text("GameSettings"), R"({"_soundEnabled":false,"_graphicsQuality":1})");
    EXPECT_EQ(applied, (std::vector<int>{2, 1}));
}

TEST_F(GameSettingsTest, UpdateGraphicsQualityAppliesOnlyADifferentLevel) {
    GameSettings settings(dir.Path());
    // Drops the 2 applied by the constructor, so that only the two calls below are counted.
    applied.clear();
    settings.UpdateGraphicsQuality(Quality::Low, Quality::Low);
    settings.UpdateGraphicsQuality(Quality::Low, Quality::Middle);
    EXPECT_EQ(applied, std::vector<int>{1});
    // The call compares the two levels it is given, not the stored one: Low to Middle applies 1
    // while the setting stays High.
    EXPECT_EQ(settings.GraphicsQuality(), Quality::High);
}

TEST_F(GameSettingsTest, LoadsTheStoredValuesAndAMissingKeyGivesTheFieldsInitialValue) {
    struct Case {
        const char* file;
        bool sound;
        Quality quality;
    };
    // A missing key does not give the first-launch value. With no file, sound is on and quality is
    // High, but an empty object gives sound off and Low, which is applied as 0.
    const Case cases[] = {
        {R"({"_soundEnabled":false,"_graphicsQuality":1})", false, Quality::Middle},
        {R"({"_graphicsQuality":2,"_oldKey":[1,2]})", false, Quality::High},  // unknown keys are ignored
        {R"({"_soundEnabled":true})", true, Quality::Low},
        {R"({})", false, Quality::Low},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write("GameSettings", c.file);
        applied.clear();
        GameSettings settings(dir.Path());
        EXPECT_EQ(settings.SoundEnabled(), c.sound);
        EXPECT_EQ(settings.GraphicsQuality(), c.quality);
        // The default quality counts as loaded too, so one level is applied even for the empty
        // object.
        EXPECT_EQ(applied, std::vector<int>{static_cast<int>(c.quality)});
        EXPECT_EQ(Text("GameSettings"), c.file) << "loading must not save";
    }
}

}
}
