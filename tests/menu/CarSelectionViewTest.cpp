#include "MenuFixture.h"

#include "engine/scene/Transform.h"

#include <filesystem>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

namespace Korvan::MenuScene::Testing {

namespace {

struct Step {
    void (CarSelectionView::*operation)();
    int id;     // the car on show after it
    int index;  // the browsing position after it
};

struct SteppingCase {
    const char* name;
    std::vector<CatalogueCar> cars;
    int selected;
    std::vector<Step> steps;
};

void PrintTo(const SteppingCase& c, std::ostream* os) { *os << c.name; }

class Stepping : public MenuTest, public ::testing::WithParamInterface<SteppingCase> {};

}

// The stepping of NextCar over the catalogue's order, from the browsing position that always
// starts at the first place, whatever car is on show.
TEST_P(Stepping, TheStageStepsThroughTheCatalogueFromItsFirstPlace) {
    const SteppingCase& c = GetParam();
    Catalogue(c.cars);
    Select(c.selected);
    CarSelectionView& stage = Stage();
    app.RunFrame();
    EXPECT_EQ(stage.CurrentSelectedCarId(), c.selected);
    EXPECT_EQ(stage.CurrentSelectedCarIndex(), 0);
    for (const Step& step : c.steps) {
        (stage.*step.operation)();
        EXPECT_EQ(stage.CurrentSelectedCarId(), step.id);
        EXPECT_EQ(stage.CurrentSelectedCarIndex(), step.index);
        EXPECT_EQ(stage.SelectedCar().id, step.id);
    }
    EXPECT_EQ(Records().CarSettings().CarId(), c.selected) << "stepping selects nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stepping,
    ::testing::Values(
        SteppingCase{"AllOwnedTheThirdSelected",
                     {{1, true, 100}, {2, true, 100}, {3, true, 100}},
                     3,
                     {{&CarSelectionView::NextCarGarage, 2, 1}, {&CarSelectionView::NextCarGarage, 3, 2},
                      {&CarSelectionView::NextCarGarage, 1, 0}}},
        SteppingCase{"OneOwned", {{1, true, 100}, {2, false, 100}, {3, false, 100}}, 1,
                     {{&CarSelectionView::NextCarGarage, 1, 0}, {&CarSelectionView::PrevCarGarage, 1, 0}}},
        SteppingCase{"NoneLeftToBuy", {{1, true, 100}, {2, true, 100}}, 2,
                     {{&CarSelectionView::NextCarShowroom, 2, 0}, {&CarSelectionView::PrevCarShowroom, 2, 0}}},
        SteppingCase{"TheShowroomSkipsTheOwned", {{1, true, 100}, {2, false, 100}, {3, true, 100}, {4, false, 100}}, 1,
                     {{&CarSelectionView::NextCarShowroom, 2, 1}, {&CarSelectionView::NextCarShowroom, 4, 3},
                      {&CarSelectionView::NextCarShowroom, 2, 1}, {&CarSelectionView::PrevCarShowroom, 4, 3}}},
        // Back from the showroom: the selected car again, and the next step from the showroom's place.
        SteppingCase{"BackFromTheShowroom", {{1, true, 100}, {2, false, 100}, {3, true, 100}}, 1,
                     {{&CarSelectionView::NextCarShowroom, 2, 1}, {&CarSelectionView::RespawnSelectedCar, 1, 1},
                      {&CarSelectionView::NextCarGarage, 3, 2}}}),
    [](const ::testing::TestParamInfo<SteppingCase>& info) { return std::string(info.param.name); });

// The copy on show faces the other way from the spawn point, and nothing of it but its renderers
// runs; selecting writes the car on show, and only when it changes.
TEST_F(MenuTest, TheCarOnShowIsAStillCopyTurnedAndSelectingWritesOnlyAChange) {
    Catalogue({{1, true, 100}, {2, true, 100}});
    CarSelectionView& stage = Stage();
    app.RunFrame();
    Engine::SceneObject* shown = stage.CarObject();
    ASSERT_NE(shown, nullptr);
    const glm::vec3 forward = shown->GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f) << "turned 180 degrees";
    const CarUpgradeConfiguration* config = stage.UpgradeConfiguration();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->Enabled()) << "a display copy runs nothing but its renderers";
    EXPECT_FLOAT_EQ(config->maxUpgradeSpeed, 300.0f);

    stage.SelectCar();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "CarSettings")) << "the car already selected writes nothing";
    stage.NextCarGarage();
    EXPECT_EQ(stage.CurrentSelectedCarId(), 2);
    stage.SelectCar();
    EXPECT_EQ(Records().CarSettings().CarId(), 2);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "CarSettings"));
}

}
