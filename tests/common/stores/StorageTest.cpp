/*
 * Checks the life of the Storage singleton and the records it owns, using real files in temporary
 * directories. The fixture writes a two-car catalogue, points the engine's paths at it and
 * registers two empty scenes; a test then creates Storage through Instance() or as a component in
 * a scene. Scene loads, a rival Storage and a simulated restart follow, and the tests compare
 * addresses, object counts, record values and files on disk. Paths and templates are shared by the
 * process, so they must be set before Storage is first created and cleared after each test.
 */
#include "common/stores/Storage.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "common/stores/CarUpgradeConfiguration.h"
#include "common/stores/CarUpgradeRule.h"
#include "engine/vehicle/CarController.h"

#include <sys/stat.h>

namespace Korvan::Common::Stores {
namespace {

// CarB's figures appear again in the restart test's config, so the two places must change
// together.
constexpr const char* kCatalogue =
    R"({"cars":[{"car":"CarA","id":1,"unlock":true,"price":0,"upgradeConfiguration":{"speed":160,"handling":2,)"
    R"("braking":2,"maxUpgradeSpeed":200,"maxUpgradeHandling":4,"maxUpgradeBrake":4}},)"
    R"({"car":"CarB","id":2,"unlock":false,"price":5000,"upgradeConfiguration":{"speed":200,"handling":3,)"
    R"("braking":3,"maxUpgradeSpeed":300,"maxUpgradeHandling":6,"maxUpgradeBrake":6}}]})";

class StorageTest : public Testing::RecordsTest {
protected:
    // The base's dir and the members assets and app are already built when this body runs. The
    // templates are named after the catalogue's cars, because Storage is expected to match them by
    // name.
    StorageTest() {
        Korvan::Testing::WriteText(assets / "PlayerCars.json", kCatalogue);
        Engine::Paths::SetAssetsDir(assets.Path());
        Engine::Paths::SetDataDir(dir / "data");
        app.Scenes().Register(1, "Menu", [](Engine::Scene&) {});
        app.Scenes().Register(2, "Game", [](Engine::Scene&) {});
        Engine::Templates::Create("CarA");
        Engine::Templates::Create("CarB");
    }
    // This body runs before the members are destroyed, so the templates go while the application
    // still exists.
    ~StorageTest() override {
        Engine::Templates::Clear();
        Engine::Paths::Reset();
    }
    // Runs a frame after asking for the scene, so that callers check the state a finished frame
    // leaves behind.
    void LoadScene(int index) {
        app.Scenes().LoadScene(index);
        app.RunFrame();
    }

    Korvan::Testing::TempDir assets;
    Engine::Application app;
};

TEST_F(StorageTest, RecordFilesThatAreNoFilesStillGiveEveryRecord) {
    std::filesystem::create_directories(dir / "data");
    // Reading /dev/zero never reaches an end, and a plain open of a FIFO waits for a writer. A
    // store that treated either as an ordinary file would hang here, not just fail; the directory
    // covers the case that cannot be read as a file at all.
    std::filesystem::create_symlink("/dev/zero", dir / "data" / "GameData");
    ASSERT_EQ(::mkfifo((dir / "data" / "CarSettings").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "data" / "GameSettings");
    Korvan::Testing::LogCapture log;
    Storage& storage = Storage::Instance();
    EXPECT_EQ(storage.GameData().Currency(), 1000u);
    EXPECT_EQ(storage.CarSettings().CarId(), 1);
    EXPECT_TRUE(storage.GameSettings().SoundEnabled());
    // One error for each of the three bad paths, while the values above are still the defaults.
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(StorageTest, InstanceCreatesTheRecordsOnceAndKeepsThemAcrossLoads) {
    EXPECT_FALSE(Storage::Exists());
    Storage& storage = Storage::Instance();
    EXPECT_EQ(&Storage::Instance(), &storage);
    EXPECT_EQ(storage.GetSceneObject().Name(), "Storage");
    EXPECT_EQ(storage.GetSceneObject().GetScene(), &app.Scenes().PersistentScene());
    EXPECT_EQ(storage.GameData().Currency(), 1000u);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "GameData")) << "the data directory is created";
    ASSERT_EQ(storage.CarSettings().GetCars().size(), 2u);

    // 7 differs from the default of 1000, so a record rebuilt during a scene load would show up
    // below.
    storage.GameData().SetCurrency(7);
    LoadScene(1);
    LoadScene(2);
    EXPECT_EQ(&Storage::Instance(), &storage);
    EXPECT_EQ(Storage::Instance().GameData().Currency(), 7u);
    EXPECT_EQ(app.Scenes().FindObjects("Storage").size(), 1u);
}

TEST_F(StorageTest, ASecondStorageDestroysItsOwnObjectAndLeavesTheFirstUntouched) {
    Storage& first = Storage::Instance();
    first.GameData().SetCurrency(42);
    LoadScene(1);
    auto& intruder = Engine::CreateObject("SceneStorage");
    // The newcomer is a separate component and still exists at this point; its object is expected
    // to be gone after the next frame.
    auto& second = intruder.AddComponent<Storage>();
    EXPECT_NE(&second, &first);
    app.RunFrame();
    EXPECT_TRUE(app.Scenes().FindObjects("SceneStorage").empty());
    EXPECT_EQ(&Storage::Instance(), &first);
    EXPECT_EQ(first.GameData().Currency(), 42u);
    // A fresh GameData reads the same directory, so finding 42 shows that the value reached the
    // disk and that the second Storage did not overwrite it with the default.
    EXPECT_EQ(Impls::GameData(dir / "data").Currency(), 42u);
}

TEST_F(StorageTest, AStorageInASceneBecomesTheInstanceAndSurvivesTheNextLoad) {
    // Here the scene itself creates the Storage, without a call to Instance(). Finding one object
    // after the next load shows it was neither destroyed with its scene nor created twice.
    app.Scenes().Register(0, "Loading", [](Engine::Scene&) { Engine::CreateObject("Storage").AddComponent<Storage>(); });
    LoadScene(0);
    ASSERT_TRUE(Storage::Exists());
    Storage* inScene = &Storage::Instance();
    LoadScene(1);
    EXPECT_EQ(&Storage::Instance(), inScene);
    EXPECT_EQ(app.Scenes().FindObjects("Storage").size(), 1u);
}

TEST_F(StorageTest, TheCatalogueCarsGetTheirTemplatesByName) {
    Storage& storage = Storage::Instance();
    ASSERT_NE(Engine::Templates::Find("CarA"), nullptr);
    EXPECT_EQ(storage.GetPlayerCars().cars[0].car, Engine::Templates::Find("CarA"));
    // Cars() is looked up by catalogue id, whereas GetPlayerCars().cars goes by position: id 2 is
    // the entry at index 1.
    EXPECT_EQ(storage.CarSettings().Cars().at(2)->car, Engine::Templates::Find("CarB"));
    EXPECT_EQ(storage.GetPlayerCars().cars[1].upgradeConfiguration.maxUpgradeSpeed, 300.0f);
}

TEST_F(StorageTest, SaveAllWritesTheThreeRecords) {
    Storage& storage = Storage::Instance();
    // These two records are not on disk merely because Storage exists, which makes their presence
    // after SaveAll meaningful.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "GameSettings"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "CarSettings"));
    storage.SaveAll();
    for (const char* name : {"GameSettings", "CarSettings", "GameData"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / "data" / name)) << name;
    }
}

TEST_F(StorageTest, BoughtEngineLevelsKeepTheirTopSpeedAfterARestart) {
    Engine::SceneObject& carB = *Engine::Templates::Find("CarB");
    MenuScene::CarUpgradeValues config{};
    config.speed = 200;
    config.handling = 3;
    config.braking = 3;
    config.maxUpgradeSpeed = 300;
    config.maxUpgradeHandling = 6;
    config.maxUpgradeBrake = 6;
    carB.AddComponent<MenuScene::CarUpgradeConfiguration>(config);
    auto& controller = carB.AddComponent<Engine::CarController>();
    controller.SetMaxSpeed(200);

    Storage& first = Storage::Instance();
    first.CarSettings().GetCars()[1].engineLevel = 3;
    // The level was changed directly through the list, so it is saved explicitly before the
    // instance is thrown away.
    first.CarSettings().Save();
    EXPECT_FLOAT_EQ(controller.MaxSpeed(), 200.0f) << "only a load restores";
    // Destruction takes effect when the frame runs, so the frame must come before the check that
    // no instance is left.
    Engine::Destroy(first.GetSceneObject());
    app.RunFrame();
    ASSERT_FALSE(Storage::Exists());

    controller.SetMaxSpeed(200);  // what a fresh process's template starts with
    Storage::Instance();
    EXPECT_FLOAT_EQ(controller.MaxSpeed(), CarUpgradeRule::TopSpeed(config, 3));
    // The plain number guards the rule itself: level 3 gives 60 of the 100 between speed 200 and
    // maximum 300, hence 260.
    EXPECT_FLOAT_EQ(controller.MaxSpeed(), 260.0f);
}

}
}
