/*
 * Drives the real loading scene through an application and checks where each pass ends and what
 * state it leaves behind. A test asks for a scene, then runs frames until the loading scene has
 * been left, comparing the scenes seen on the way. The load target, time scale, mixer volume and
 * service proxies are reached through static calls, so tests set the state they need and the
 * fixture resets the loader around each one.
 */
#include "common/SceneLoader.h"
#include "common/SoundHelper.h"
#include "common/services/AnalyticsProxy.h"
#include "common/services/MobileAdsProxy.h"
#include "common/stores/GameSettings.h"
#include "common/stores/Storage.h"
#include "content/LoadingSceneContent.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/services/AdsClient.h"
#include "engine/services/Localization.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvan::Content {

using Common::SceneIndexes;
using Common::SceneLoader;
using Engine::AudioMixer;

namespace {
// Starts from 0, a level no test here expects, so a read that wrote nothing would fail the
// comparison.
float Volume() {
    float level = 0.0f;
    AudioMixer::Main().GetFloat(AudioMixer::kVolume, level);
    return level;
}
}

// The real loading scene in front of stand-in menu and game scenes.
class LoadingSceneTest : public ::testing::Test {
protected:
    LoadingSceneTest() {
        SceneLoader::Reset();
        Engine::Paths::SetDataDir(data.Path());
        // The numbers must match the values of SceneIndexes, since the loader is asked for scenes
        // by those.
        app.Scenes().Register(0, "Loading", &LoadingSceneContent::Build);
        app.Scenes().Register(1, "Menu", [](Engine::Scene&) {});
        app.Scenes().Register(2, "Game", [](Engine::Scene&) {});
    }
    // This body runs before the members are destroyed, so the application and the temporary
    // directory still exist while the shared state is reset.
    ~LoadingSceneTest() override {
        SceneLoader::Reset();
        Engine::Templates::Clear();
        Engine::Paths::Reset();
    }

    std::string Scene() { return app.Scenes().ActiveScene().Name(); }
    // Frames until a load has left the loading scene; the scenes seen on the way.
    std::vector<std::string> RunThroughLoading(int maxFrames = 30) {
        std::vector<std::string> seen{Scene()};
        const int loadsBefore = app.Scenes().LoadCount();
        // Both conditions are needed. After a request made in the menu the active scene is still
        // "Menu", so only the unchanged load count keeps the loop going; once "Loading" is active,
        // its name does, until the target opens. A load that never finishes stops at maxFrames
        // with a shorter list.
        for (int i = 0; i < maxFrames && (app.Scenes().LoadCount() == loadsBefore || seen.back() == "Loading"); ++i) {
            app.RunFrame();
            if (Scene() != seen.back()) seen.push_back(Scene());
        }
        return seen;
    }

    Korvan::Testing::TempDir data;
    Engine::Application app;
};

// The first pass has no target: it goes on to the menu.
TEST_F(LoadingSceneTest, TheFirstStartWaitsForTheTextsThenGoesToTheMenu) {
    app.Scenes().LoadScene(0);
    // Makes the requested scene active without running a frame, so the checks below see it before
    // it has made progress.
    app.Scenes().EndFrame();
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_FALSE(SceneLoader::GetLoadScene().has_value());
    EXPECT_FALSE(Engine::Localization::Exists() && Engine::Localization::InitializationOperation().IsDone());
    EXPECT_EQ(RunThroughLoading(), (std::vector<std::string>{"Loading", "Menu"}));
    EXPECT_TRUE(Engine::Localization::InitializationOperation().IsDone());
    EXPECT_TRUE(Common::Stores::Storage::Exists());
    // The proxies came with the loading scene and stay.
    EXPECT_NO_THROW(Common::MobileAdsProxy::Instance());
    EXPECT_NO_THROW(Common::AnalyticsProxy::Instance());
    EXPECT_FALSE(Engine::AdsClient::Instance().BannerVisible());
}

TEST_F(LoadingSceneTest, LeavingAPausedRunRestoresTimeAndSoundAndHidesTheBanner) {
    app.Scenes().LoadScene(0);
    RunThroughLoading();
    Common::MobileAdsProxy& ads = Common::MobileAdsProxy::Instance();
    app.RunFrames(60);  // the ads have loaded
    ads.ShowBanner();
    // Without a visible banner here, finding it hidden at the end would prove nothing.
    ASSERT_TRUE(Engine::AdsClient::Instance().BannerVisible());
    Engine::Time::SetTimeScale(0.0f);  // paused
    Common::SoundHelper::SoundOff();

    SceneLoader::LoadScene(SceneIndexes::Game);  // restart
    EXPECT_EQ(SceneLoader::GetLoadScene(), SceneIndexes::Game);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);  // before the loading scene opens
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    // The list begins with "Menu" because the request changes time and sound at once, but the
    // scene only when a frame runs.
    EXPECT_EQ(RunThroughLoading(), (std::vector<std::string>{"Menu", "Loading", "Game"}));
    EXPECT_FALSE(Engine::AdsClient::Instance().BannerVisible());
    // The second loading scene's proxies gave way to the first.
    EXPECT_EQ(&Common::MobileAdsProxy::Instance(), &ads);
    EXPECT_EQ(app.Scenes().FindObjects("MobileAdsProxy").size(), 1u);
    EXPECT_EQ(app.Scenes().FindObjects("AnalyticsProxy").size(), 1u);

    // Every later pass goes to the last target asked for.
    SceneLoader::LoadScene(SceneIndexes::Menu);
    EXPECT_EQ(RunThroughLoading(), (std::vector<std::string>{"Game", "Loading", "Menu"}));
}

TEST_F(LoadingSceneTest, WithSoundOffASceneChangeLeavesTheVolumeAsItWas) {
    app.Scenes().LoadScene(0);
    RunThroughLoading();
    struct Case {
        bool soundEnabled;
        float before, want;
    };
    // With sound on, the volume becomes 1 from any start. With it off, -12 staying -12 shows the
    // level is left alone, not forced down to -80.
    const Case cases[] = {{true, -80.0f, 1.0f}, {false, -80.0f, -80.0f}, {false, -12.0f, -12.0f}, {true, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundEnabled << " from " << c.before);
        Common::Stores::Storage::Instance().GameSettings().SetSoundEnabled(c.soundEnabled);
        // Set after the setting, so the starting level holds even if changing the setting touches
        // the volume.
        AudioMixer::Main().SetFloat(AudioMixer::kVolume, c.before);
        SceneLoader::LoadScene(SceneIndexes::Game);
        EXPECT_FLOAT_EQ(Volume(), c.want);
        Common::SoundHelper::SoundOff();
        EXPECT_FLOAT_EQ(Volume(), -80.0f);  // whatever the setting
        // Finishes the pending load, so the next case starts from a settled scene.
        RunThroughLoading();
    }
}

}
