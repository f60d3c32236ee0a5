/*
 * Drives the garage's three upgrade rows through real button clicks and reads the results from
 * their labels, the records and the car on the stage. Build wires the panel by hand on top of
 * MenuTest's catalogue and opens it. Each test then presses rows and compares level, price and
 * currency. Changes made behind the panel, such as stepping to another car or granting free
 * upgrades, are followed by UpdateCarValues before the rows are read.
 */
#include "MenuFixture.h"

#include <ostream>

#include "common/CarUpgradeItemView.h"
#include "common/NoCurrencyView.h"
#include "common/RateGameRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/GarageMenuView.h"

namespace Korvan::MenuScene::Testing {

namespace {

// Borrowed pointers into the scene, kept so that a test can read the labels without searching for
// them.
struct Row {
    Common::CarUpgradeItemView* view;
    Engine::Text* level;
    Engine::Text* next;
    Engine::Text* price;
};

Row MakeRow(Engine::Transform& parent, const char* name) {
    Engine::SceneObject& object = Engine::CreateObject(name, &parent);
    auto& view = object.AddComponent<Common::CarUpgradeItemView>();
    auto text = [&object](const char* label) { return &Engine::CreateObject(label, &object.GetTransform()).AddComponent<Engine::Text>(); };
    Row row{&view, text("CurrentLevel"), nullptr, text("Price")};
    view._currentLevel.push_back(row.level);
    Engine::SceneObject& group = Engine::CreateObject("NextLevelGroup", &object.GetTransform());
    view._nextLevelGroup = &group;
    // The label hangs under the group, so switching the group off at the top level hides it as
    // well.
    row.next = view._nextLevel = &Engine::CreateObject("NextLevel", &group.GetTransform()).AddComponent<Engine::Text>();
    view._price = row.price;
    view._upgrade = &Engine::CreateObject("Upgrade", &object.GetTransform()).AddComponent<Engine::Button>();
    return row;
}

class GarageTest : public MenuTest {
protected:
    // The price is that of car 1, and the tests count on that car being the one shown, as nothing
    // is selected here. Car 2 always costs 2000, which makes its first upgrade 200. The currency
    // is written after Catalogue, which switches the data directory and reloads the prefs.
    void Build(unsigned price, std::uint32_t currency) {
        Catalogue({{1, true, price}, {2, true, 2000}});
        Records().GameData().SetCurrency(currency);
        stage = &Stage();
        Engine::SceneObject& object = Engine::CreateObject("GarageMenuView");
        // Kept inactive while its pointers are filled in; Show at the end opens it fully wired.
        object.SetActive(false);
        garage = &object.AddComponent<GarageMenuView>();
        garage->_carSelectionView = stage;
        for (int i = 0; i < 3; ++i) rows[i] = MakeRow(object.GetTransform(), i == 0 ? "Engine" : i == 1 ? "Handling" : "Brake");
        garage->_engine = rows[0].view;
        garage->_handling = rows[1].view;
        garage->_brake = rows[2].view;
        Engine::SceneObject& noticeObject = Engine::CreateObject("NoCurrencyView");
        noticeObject.SetActive(false);
        notice = &noticeObject.AddComponent<Common::NoCurrencyView>();
        garage->_noCurrencyView = notice;
        garage->_select = &Engine::CreateObject("Select", &object.GetTransform()).AddComponent<Engine::Button>();
        garage->Show();
    }
    // Row 0 is the engine, 1 the handling and 2 the brake.
    void Press(int row) { rows[row].view->_upgrade->OnPointerClick(); }
    bool Upgradable(int row) const { return rows[row].view->_upgrade->GetSceneObject().ActiveSelf(); }

    CarSelectionView* stage = nullptr;
    GarageMenuView* garage = nullptr;
    Common::NoCurrencyView* notice = nullptr;
    Row rows[3];
};

struct PriceCase {
    unsigned carPrice;
    std::vector<const char*> prices;  // shown at levels 1 to 4
};

// GoogleTest finds this by argument type and prints the car's price for a case instead of its raw
// bytes.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.carPrice; }

class GaragePrices : public GarageTest, public ::testing::WithParamInterface<PriceCase> {};

}

// Level × (price / 10) at each level, "FREE" for 0, no button and no next level at the top; all
// four levels of one quality together cost the price once.
TEST_P(GaragePrices, RowsShowEachLevelsPriceAndTheTopHasNoButton) {
    const PriceCase& c = GetParam();
    Build(c.carPrice, 100000);
    // Each press buys the level that the next turn of the loop expects, so four presses lead from
    // level 1 to 5.
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(rows[0].level->GetText(), std::to_string(level));
        EXPECT_EQ(rows[0].next->GetText(), std::to_string(level + 1));
        EXPECT_EQ(rows[0].price->GetText(), c.prices[static_cast<std::size_t>(level - 1)]);
        EXPECT_TRUE(Upgradable(0));
        Press(0);
    }
    EXPECT_EQ(rows[0].level->GetText(), "5");
    EXPECT_FALSE(Upgradable(0));
    EXPECT_FALSE(rows[0].view->_nextLevelGroup->ActiveSelf());
    // The levels add up to 1 + 2 + 3 + 4 = 10 steps, and the division drops the remainder first:
    // 1999 gives 199 a step and 1990 in all, leaving 98010. A price of 9 gives 0 a step, so
    // nothing is paid.
    EXPECT_EQ(Currency(), 100000u - (c.carPrice / 10) * 10u);
    EXPECT_EQ(stage->SelectedCar().engineLevel, 5);
    EXPECT_FLOAT_EQ(stage->SelectedCar().throttleHelper, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, GaragePrices,
                         ::testing::Values(PriceCase{1000, {"100", "200", "300", "400"}},
                                           PriceCase{1999, {"199", "398", "597", "796"}},
                                           PriceCase{9, {"FREE", "FREE", "FREE", "FREE"}}));

// Exactly the price goes through and leaves 0; one short shows the notice and changes nothing;
// held free upgrades make a row "FREE" until they are used up.
TEST_F(GarageTest, PayingNeedsTheWholePriceAndFreeUpgradesComeFirst) {
    // 100 is exactly the first step of a car priced 1000, so the second press, at 2 × 100, finds
    // an empty purse.
    Build(1000, 100);
    Press(2);
    EXPECT_EQ(Currency(), 0u);
    EXPECT_EQ(rows[2].level->GetText(), "2");
    Press(2);  // 200 with nothing left
    EXPECT_TRUE(notice->GetSceneObject().ActiveSelf());
    EXPECT_EQ(rows[2].level->GetText(), "2");
    EXPECT_EQ(stage->SelectedCar().brakeLevel, 2);

    // Written straight to the records, so the garage is told to refresh its rows.
    Records().CarSettings().AddFreeUpgrades(Common::UpgradeType::Brake, 2);
    garage->UpdateCarValues();
    EXPECT_EQ(rows[2].price->GetText(), "FREE");
    EXPECT_EQ(rows[1].price->GetText(), "100") << "only the brake's are free";
    Press(2);
    EXPECT_EQ(rows[2].price->GetText(), "FREE");
    // The second free upgrade takes the brake from level 3 to 4, where the price is 4 × 100 again.
    // The currency stays at 0 throughout, which shows that neither press was charged.
    Press(2);
    EXPECT_EQ(rows[2].level->GetText(), "4");
    EXPECT_EQ(rows[2].price->GetText(), "400") << "the third costs the normal price";
    EXPECT_EQ(Currency(), 0u);
}

// Selecting closes the garage on the car shown and makes the rate prompt due.
TEST_F(GarageTest, SelectingClosesOnTheCarShownAndMakesTheRatePromptDue) {
    Build(1000, 0);
    stage->NextCarGarage();
    garage->UpdateCarValues();
    EXPECT_EQ(rows[0].price->GetText(), "200") << "the rows follow the car shown";
    // Checked before the click, so that the prompt found due below can only come from selecting.
    EXPECT_FALSE(Common::RateGameRequest::ShouldRateGame());
    int closes = 0;
    garage->Close.Connect([&] { ++closes; });
    garage->_select->OnPointerClick();
    // Exactly one signal: a listener that counts would also catch Close being raised twice for one
    // click.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(garage->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Records().CarSettings().CarId(), 2);
    EXPECT_TRUE(Common::RateGameRequest::ShouldRateGame());
}

}
