/*
 * Writes two record files, builds the three stores over one directory and compares the console's
 * data section with one exact JSON text.
 */
#include "common/stores/DataState.h"

#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"

#include <nlohmann/json.hpp>

namespace Korvan::Common::Stores {
namespace {

using Testing::RecordsTest;

TEST_F(RecordsTest, TheConsoleDataSectionShowsTheRecords) {
    Write("GameData", R"({"_currency":321,"_highScore":[{"type":2,"score":40}]})");
    Write("GameSettings", R"({"_soundEnabled":false,"_graphicsQuality":1})");
    Impls::GameSettings settings(dir.Path());
    Impls::CarSettings cars(dir.Path(), Testing::Catalogue({{3, 0, true}}));
    Impls::GameData data(dir.Path());
    // The dump is compared whole, so key order counts too; carId 3 comes from the one-car
    // catalogue, as no CarSettings file was written.
    EXPECT_EQ(DataState::Section(settings, cars, data).dump(),
              R"({"currency":321,"highScore":[{"type":2,"score":40}],"carId":3,"sound":false,"quality":1})");
}

}
}
